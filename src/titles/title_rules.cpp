/*
 * Applies the three title rules: a place keyword in front, the job keyword present, and a length
 * limit, all counted in code points through cp_len. _ensure_title_keyword rebuilds the opening as
 * place, keyword, rest, and then always hands its result to _force_title_region_prefix. That
 * function keeps a title that already opens with a place candidate, and otherwise strips every
 * region word and prepends one candidate chosen from a code point sum. Both paths run
 * drop_repeated_title_phrases, so the keyword and place words they insert do not repeat words left
 * later in the title. _smart_trim_title stands apart and shortens a title in three steps: cut at a
 * separator, drop trailing words, then cut hard.
 */
#include "titles/title_rules.h"

#include "common/text.h"
#include "content/region_names.h"
#include "content/upper_regions.h"
#include "content/text_rules.h"
#include "titles/title_keyword_tables.h"
#include "titles/title_keywords.h"

#include <algorithm>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

QString clean_title(const QString &title)
{
    return strip_blanks_commas(squeeze_ws_runs(title));
}

// The city's first part, without a final 시/군/구 when more than two characters remain; a
// metropolitan or special city under its common short name ("서울특별시" gives "서울").
QString short_city_name(const QString &city)
{
    const QStringList parts = split_ws(city);
    if (parts.isEmpty())
        return QString();
    QString s = parts.first();
    if (is_upper_region_name(s))
        return common_short_region_name(s);
    // Only more than two code points lose the suffix: "강남구" becomes "강남", while "중구" stays whole
    // so a single character is never left.
    if (cp_len(s) > 2 && (s.endsWith(u'시') || s.endsWith(u'군') || s.endsWith(u'구')))
        s.chop(1);
    return s;
}

// The code point that ends just before pos, with a surrogate pair joined into one value; 0 at the
// start of the string, and a lone surrogate comes back as its own unit.
char32_t code_point_before(const QString &s, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    const QChar c = s.at(pos - 1);
    if (c.isLowSurrogate() && pos >= 2 && s.at(pos - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(s.at(pos - 2), c);
    return c.unicode();
}

// The code point that starts at pos, with a surrogate pair joined; 0 at or past the end.
char32_t code_point_at(const QString &s, qsizetype pos)
{
    if (pos >= s.size())
        return 0;
    const QChar c = s.at(pos);
    if (c.isHighSurrogate() && pos + 1 < s.size() && s.at(pos + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, s.at(pos + 1));
    return c.unicode();
}

// Every occurrence of the token with no word character right before or after it
// becomes a blank. Boundaries are judged on the text as it was before this pass.
QString remove_whole_word(const QString &text, const QString &token)
{
    if (token.isEmpty())
        return text;
    QString out;
    // copied marks how much of text is already in out; from is where the next search starts.
    qsizetype copied = 0, from = 0;
    for (;;) {
        // Matches are always searched in the untouched text, which is why a removal never changes
        // the boundary test of a later match.
        const qsizetype pos = text.indexOf(token, from);
        if (pos < 0)
            break;
        const qsizetype end = pos + token.size();
        const bool before_ok = pos == 0 || !is_word_char(code_point_before(text, pos));
        const bool after_ok = end >= text.size() || !is_word_char(code_point_at(text, end));
        if (before_ok && after_ok) {
            out += QStringView(text).mid(copied, pos - copied);
            out += u' ';
            // Searching resumes after the removed token, so the next match cannot overlap it.
            copied = from = end;
        } else {
            // A match that fails the boundary test moves the search on by only one unit, so an
            // overlapping occurrence starting inside it is still tried.
            from = pos + 1;
        }
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

QStringList title_place_candidates(const QString &region)
{
    const RegionKeywords rk = _region_keywords(region);
    const QString city = readable_city(collapse_ws(rk.city));
    const QString local = collapse_ws(rk.local);
    const QString short_name = short_city_name(city);
    QStringList cands;
    // Candidates go short name first, then the full city, then the local name, and the two-part
    // combinations follow. If the city reads "강남구" and the local name is "역삼동", the list is "강남",
    // "강남구", "역삼동", "강남 역삼동", "강남구 역삼동".
    for (const QString &c : {short_name, city, local})
        if (!c.isEmpty() && !cands.contains(c))
            cands.append(c);
    if (!short_name.isEmpty() && !local.isEmpty())
        cands.append(short_name + u' ' + local);
    // When the city is already its own short name, this combination would repeat the one above it.
    if (!city.isEmpty() && !local.isEmpty() && city != short_name)
        cands.append(city + u' ' + local);
    cands.removeIf([](const QString &c) { return c.isEmpty() || c == u"전체"_s; });
    return dedupe_keep_order(cands);
}

namespace {

// A title that opens with a formal province or metropolitan name ("서울특별시 …") does not
// count as opening with a place keyword, even when the short name is a prefix of it.
bool opens_with_upper_region_name(const QString &compact_title)
{
    for (const QString &name : upper_region_names())
        if (compact_title.startsWith(name))
            return true;
    return false;
}

QString place_prefix_for(const QString &region, const QString &cleaned_title, const QStringList &cands)
{
    // The pick depends only on the region and the title, so the same pair always gets the same
    // prefix while different titles spread over the list. A sum of 1000 over 3 candidates picks
    // index 1. cands must not be empty, because a size of zero would divide by zero; both callers
    // check for that first.
    std::uint64_t sum = 0;
    for (char32_t cp : to_code_points(region + u'|' + cleaned_title))
        sum += cp;
    return cands.at(qsizetype(sum % std::uint64_t(cands.size())));
}

// Connectors left dangling at the end once a repeated phrase is gone ("… 확인 후").
QStringList drop_dangling_tail(QStringList words)
{
    static const QStringList dangling = {u"후"_s, u"및"_s, u"전"_s, u"-"_s, u"|"_s, u"/"_s, u"·"_s};
    // At least one word is always kept, even when every word is a connector.
    while (words.size() > 1 && dangling.contains(words.last()))
        words.removeLast();
    return words;
}

} // namespace

QString drop_repeated_title_phrases(const QString &title)
{
    const QStringList words = split_ws(title);
    if (words.size() < 2)
        return title;
    // Compact forms of every span of up to four kept words; a later span equal to one of
    // them (blanks ignored) is a repeat ("찬바람 약함 … 찬바람약함").
    constexpr qsizetype MAX_SPAN = 4;
    QStringList kept;
    bool changed = false;
    qsizetype i = 0;
    while (i < words.size()) {
        qsizetype drop = 0;
        // Longer spans are tried first, so a repeat is dropped as one piece rather than word by
        // word.
        for (qsizetype n = std::min(MAX_SPAN, words.size() - i); n >= 1 && drop == 0; --n) {
            const QString span = words.mid(i, n).join(QString());
            // Spans under two code points never count as repeats, which keeps one-character words.
            if (cp_len(span) < 2)
                continue;
            for (qsizetype a = 0; a < kept.size() && drop == 0; ++a) {
                QString earlier;
                // Concatenates up to four consecutive kept words starting at a and stops once they
                // are as long as the span. For "찬바람 약함 확인 후 찬바람약함", the span "찬바람약함" at the last
                // word equals kept "찬바람" + "약함", so it is dropped and the dangling "후" goes after
                // it.
                for (qsizetype b = a; b < kept.size() && b < a + MAX_SPAN; ++b) {
                    earlier += kept.at(b);
                    if (earlier == span) {
                        drop = n;
                        break;
                    }
                    if (earlier.size() >= span.size())
                        break;
                }
            }
        }
        if (drop > 0) {
            i += drop;
            changed = true;
        } else {
            kept.append(words.at(i));
            ++i;
        }
    }
    // A title with no repeat comes back exactly as given, spacing included.
    if (!changed)
        return title;
    return drop_dangling_tail(kept).join(u' ');
}

QString _force_title_region_prefix(const QString &title, const QString &region, int max_len)
{
    const QString cleaned = clean_title(title);
    const QStringList cands = title_place_candidates(region);
    // With no place candidate there is nothing to prepend; only the length cut applies.
    if (cands.isEmpty())
        return cut_rstrip(cleaned, max_len);

    const QString compact_title = remove_ws(cleaned);
    // The test ignores blanks. A formal name such as "서울특별시" never counts as an opening place,
    // even though it starts with "서울", so such a title goes through the stripping path.
    if (!opens_with_upper_region_name(compact_title)) {
        for (const QString &c : cands)
            if (compact_title.startsWith(remove_ws(c)))
                return cut_rstrip(drop_repeated_title_phrases(cleaned), max_len);
    }

    const RegionKeywords rk = _region_keywords(region);
    const QString city = collapse_ws(rk.city);
    const QString readable = readable_city(city);
    QStringList tokens = {_normalize_title_region(region), city, readable, short_city_name(readable),
                          collapse_ws(rk.local)};
    tokens += title_region_strip_names();
    tokens += upper_region_names();
    tokens = dedupe_keep_order(tokens);
    // Longest first, so a multi-word token such as a city with its district is removed whole
    // before its parts are tried; stable_sort keeps list order among equal lengths.
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const QString &a, const QString &b) { return cp_len(a) > cp_len(b); });
    QString core = cleaned;
    for (const QString &t : tokens)
        core = remove_whole_word(core, t);
    core = strip_blanks_commas(squeeze_ws_runs(core));

    // The prefix is hashed on the title before stripping, so it is the same one
    // _ensure_title_keyword picked for the same title.
    const QString prefix = place_prefix_for(region, cleaned, cands);
    const QString merged = drop_repeated_title_phrases(squeeze_ws_runs(py_strip(prefix + u' ' + core)));
    QString result = merged;
    if (cp_len(merged) > max_len) {
        // Room for the core after the prefix and one blank. With max_len 70 and the prefix "강남",
        // 67 code points remain and only the core is cut. If 8 or fewer remain, the merged text is
        // cut as a whole instead.
        const qsizetype spare = max_len - cp_len(prefix) - 1;
        if (spare > 8)
            result = py_strip(prefix + u' ' + rstrip_blanks_commas(cp_left(core, spare)));
        else
            result = cp_left(merged, max_len);
    }
    return cut_rstrip(result, max_len);
}

QString _ensure_title_keyword(const QString &title, const QString &region, const QString &job, int max_len)
{
    const QString keyword = _title_job_keyword(job);
    QString t = clean_title(title);
    const RegionKeywords rk = _region_keywords(region);
    const QString full_region = _normalize_title_region(region);
    const QStringList cands = title_place_candidates(region);
    // The head is a place keyword, never the full region with its province.
    const QString place = cands.isEmpty() ? QString() : place_prefix_for(region, t, cands);
    const QString head = py_strip(place + u' ' + keyword);
    // An empty title becomes place plus keyword alone.
    if (t.isEmpty())
        return cut_rstrip(head, max_len);

    // The title is searched with its blanks removed, so "에어컨 청소" contains "에어컨청소". A title that
    // already carries the keyword keeps its wording and only passes through the region rule.
    if (!remove_ws(t).contains(keyword)) {
        QString core = t;
        QString lead = place;
        // A title that already opens with a place keyword keeps it in front of the keyword.
        QStringList longest_first = cands;
        // Longest first, so "강남 역삼동" wins over "강남" when both open the title.
        std::stable_sort(longest_first.begin(), longest_first.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
        const auto opening_place = [&]() -> QString {
            for (const QString &c : longest_first)
                if (core.startsWith(c + u' '))
                    return c;
            return QString();
        };
        bool stripped = true;
        // Repeats until no formal province or city name followed by a blank is left at the front,
        // since one may follow another.
        while (stripped) {
            stripped = false;
            for (const QString &name : upper_region_names()) {
                if (core.startsWith(name + u' ')) {
                    core = py_strip(core.mid(name.size()));
                    stripped = true;
                }
            }
        }
        // The region is stripped in one of three ways. The full region is removed when present.
        // Otherwise an opening place candidate is taken out and kept as the lead instead of the
        // hashed one. Otherwise the raw city and local names are removed.
        if (!full_region.isEmpty() && core.startsWith(full_region)) {
            core = py_strip(core.mid(full_region.size()));
        } else if (const QString c = opening_place(); !c.isEmpty()) {
            lead = c;
            core = py_strip(core.mid(c.size()));
        } else {
            if (!rk.city.isEmpty() && core.startsWith(rk.city))
                core = py_strip(core.mid(rk.city.size()));
            if (!rk.local.isEmpty() && core.startsWith(rk.local))
                core = py_strip(core.mid(rk.local.size()));
        }
        // Leading repeats of the keyword, each maybe followed by whitespace.
        while (!keyword.isEmpty() && core.startsWith(keyword))
            core = py_lstrip(core.mid(keyword.size()));
        // The non-empty check keeps an empty keyword from looping forever, because every string
        // starts with an empty one.
        core = py_strip(core);
        t = squeeze_ws_runs(py_strip(py_strip(lead + u' ' + keyword) + u' ' + core));
        // Collapses a keyword doubled where the lead meets the core.
        t.replace(keyword + keyword, keyword);
        t.replace(keyword + u' ' + keyword, keyword);
    }
    // The rebuilt title normally opens with a place candidate, so here it only loses repeats and
    // is cut.
    return _force_title_region_prefix(t, region, max_len);
}

QString _smart_trim_title(const QString &title, int max_len)
{
    static const QString trim_chars = u" ,-/|·"_s;
    const QString t = py_strip_chars(squeeze_ws_runs(replace_bracket_groups(title, u" "_s, 0)), trim_chars);
    // A title that already fits comes back cleaned but otherwise unchanged.
    if (cp_len(t) <= max_len)
        return t;
    // Separators are tried in this fixed order, and only the first occurrence of each is used. The
    // text before it is kept only when it is between 12 and max_len code points long.
    for (const QString &sep : {u" | "_s, u" / "_s, u" - "_s, u","_s}) {
        const qsizetype at = t.indexOf(sep);
        if (at < 0)
            continue;
        const QString part = py_strip_chars(t.left(at), trim_chars);
        const qsizetype len = cp_len(part);
        if (len >= 12 && len <= max_len)
            return part;
    }
    QStringList words = split_ws(t);
    // The joined length counts one blank between each pair of words, and it drops with each
    // removed word so the join need not be redone.
    qsizetype joined_len = words.size() - 1;
    for (const QString &w : words)
        joined_len += cp_len(w);
    // At least two words always stay.
    while (words.size() > 2 && joined_len > max_len) {
        joined_len -= cp_len(words.last()) + 1;
        words.removeLast();
    }
    const QString joined = py_strip_chars(words.join(u' '), trim_chars);
    const qsizetype len = cp_len(joined);
    // A word cut shorter than 8 code points is rejected, and the text is instead cut hard at
    // max_len with trailing separators removed.
    if (len >= 8 && len <= max_len)
        return joined;
    return py_rstrip_chars(cp_left(t, max_len), trim_chars);
}

} // namespace brevanta
