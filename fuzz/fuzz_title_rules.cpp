// The title rules and the style dispatch on any text: limits hold and nothing throws.
// The input is split at NUL bytes into title, region, job and salt.

#include "common/text.h"
#include "content/vocab.h"
#include "fuzz_entry.h"
#include "titles/title_dispatch.h"
#include "titles/title_rules.h"

using namespace brevanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0; // the dispatch is heavy; long inputs add nothing the rules below miss
    const QStringList parts = fuzz::text_of(data, size).split(QChar(0));
    const QString title = parts.value(0), region = parts.value(1), job = parts.value(2), salt = parts.value(3);
    const int max_len = int(size % 90);

    const QString prefixed = _force_title_region_prefix(title, region, max_len);
    fuzz::check(cp_len(prefixed) <= max_len, "prefix rule over the limit");
    fuzz::check(cp_len(_ensure_title_keyword(title, region, job, max_len)) <= max_len, "keyword rule over the limit");
    fuzz::check(cp_len(_smart_trim_title(title, max_len)) <= max_len, "trim over the limit");

    const QString style = TITLE_STYLES.at(qsizetype(size % quint64(TITLE_STYLES.size())));
    const QString t = _build_impact_title(style, region, job, title, title, title, title, title, title, salt);
    fuzz::check(cp_len(t) <= 70, "style title over 70");
    const QStringList cands = _build_diverse_title_candidates(style, region, job, title, title, title, title, title,
                                                              title, salt);
    fuzz::check(cands.size() <= 32, "too many candidates");
    return 0;
}
