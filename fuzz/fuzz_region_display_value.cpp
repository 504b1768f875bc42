// Region name cleaning and the functions built on it, on any text.

#include "common/text.h"
#include "content/region_names.h"
#include "fuzz_entry.h"

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so every byte string reaches the cleaners as
    // some text.
    const QString text = fuzz::text_of(data, size);
    const QString clean = _clean_region_display_value(text);
    fuzz::check(!clean.contains(u'[') && !clean.contains(u']'), "brackets left in a clean region");
    for (const QString &sep : {u"→"_s, u"=>"_s, u"="_s, u"|"_s})
        fuzz::check(!clean.contains(sep), "separator left in a clean region");
    fuzz::check(clean == collapse_ws(clean), "whitespace not collapsed");
    fuzz::check(!clean.split(u' ').contains(u"전체"_s), "전체 left as a token");
    // Normalising the raw input must give exactly the cleaned value, not merely something
    // equivalent.
    fuzz::check(_normalize_title_region(text) == clean, "normalise differs from clean");

    const RegionKeywords rk = _region_keywords(text);
    fuzz::check(rk.city == collapse_ws(rk.city) && rk.local == collapse_ws(rk.local), "keywords not collapsed");
    fuzz::check(_place_variants(text).size() <= 6, "too many place variants");
    // The first eight characters of the input serve as the salt, so the salted paths get varied
    // salts without a second input.
    fuzz::check(_city_keyword_variants(rk.city, text.left(8)).size() <= 4, "too many city variants");
    fuzz::check(TITLE_PRESETS.contains(_region_title_preset(text, text.left(8))), "unknown preset");
    fuzz::check(TITLE_PRESETS.contains(_region_title_preset(text)), "unknown preset without salt");
    // size % 7 gives 0..6, so n runs from -1 to 5. For example, size 14 gives n = -1 and size 6
    // gives n = 5.
    const qsizetype n = qsizetype(size % 7) - 1; // -1..5 covers the non-positive counts too
    const qsizetype i = _stable_index(text, n);
    // With n = 5, i must fall in 0..4. With n of 0 or -1, the only accepted index is 0.
    fuzz::check(n <= 0 ? i == 0 : (i >= 0 && i < n), "stable index out of range");
    return 0;
}
