/*
 * Runs the finishing pass over a generated title and body. _finalize_quality_content removes
 * prompt leakage and contact details from both, hands the title to _avoid_reused_title, drops
 * repeated paragraphs, then adds warnings for a body too close to recent ones and for overused
 * keywords. A reused title is replaced by the first usable candidate from two generated styles, or
 * else by the cleaned title with a suffix from unique_title_suffixes. The QStringList overloads
 * wrap their lists in a RecentTexts so each check runs against the same prepared form.
 */
#include "quality/content_finishing.h"

#include "ai/prompts/prompt_leakage.h"
#include "common/log.h"
#include "common/random.h"
#include "common/text.h"
#include "content/region_names.h"
#include "quality/body_forms.h"
#include "quality/contact_cleaning.h"
#include "quality/penalties.h"
#include "quality/quality_phrases.h"
#include "quality/similarity.h"
#include "titles/title_dispatch.h"
#include "titles/title_keywords.h"
#include "titles/title_rules.h"

#include <exception>
#include <vector>

namespace brevanta {

namespace {

// The characters _smart_trim_title strips from the ends of a title.
const QString TITLE_TRIM_CHARS = u" ,-/|·"_s;

// Keywords are matched and counted with all blanks removed, so spacing differences between the
// fields and the text do not hide a match.
QString remove_whitespace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!is_space(c.unicode()))
            out.append(c);
    return out;
}

// cp_len(remove_whitespace(text)) without building the string: a high surrogate pairs
// with the next kept unit, as it would once the blanks between them are gone.
qsizetype non_space_cp_len(const QString &text)
{
    // Example: "가 나" counts 2; a surrogate pair split by a blank still counts as one character.
    qsizetype n = 0;
    bool open_high = false;
    for (const QChar c : text) {
        if (is_space(c.unicode()))
            continue;
        if (open_high && c.isLowSurrogate()) {
            open_high = false;
            continue;
        }
        open_high = c.isHighSurrogate();
        ++n;
    }
    return n;
}

qsizetype count_non_overlapping(const QString &text, const QString &needle)
{
    // An empty needle would match at every index without advancing, so it counts as zero.
    if (needle.isEmpty())
        return 0;
    qsizetype n = 0;
    qsizetype at = 0;
    // Matches do not overlap: "aaaa" holds "aa" twice, not three times.
    while ((at = text.indexOf(needle, at)) >= 0) {
        ++n;
        at += needle.size();
    }
    return n;
}

bool is_reused(const QString &title, const RecentTexts &recent)
{
    return title_reuse_reaches(title, recent, TITLE_REUSE_THRESHOLD);
}

RecentTexts titles_only(const QStringList &recent_titles)
{
    // Openings and bodies stay empty, so only title reuse can be found.
    return RecentTexts(recent_titles, QStringList(), QStringList());
}

} // namespace

QString _make_unique_title_variant(const QString &title, const QStringList &recent_titles, int max_len)
{
    return _make_unique_title_variant(title, titles_only(recent_titles), max_len);
}

QString _make_unique_title_variant(const QString &title, const RecentTexts &recent_titles, int max_len)
{
    // The fallback base is trimmed first so it already fits max_len.
    const QString base = _smart_trim_title(title, max_len);
    for (const QString &suffix : unique_title_suffixes()) {
        // Room leaves space for the suffix and its joining blank: with max_len 48 and a
        // 4-character suffix, room is 43, and a longer base is cut to 43 characters and stripped
        // of trailing separators.
        const qsizetype room = max_len - cp_len(suffix) - 1;
        const QString stem = cp_len(base) > room ? py_rstrip_chars(cp_left(base, room), TITLE_TRIM_CHARS) : base;
        const QString candidate = _smart_trim_title(stem + u" "_s + suffix, max_len);
        if (!is_reused(candidate, recent_titles))
            return candidate;
    }
    // When every suffix still collides, the trimmed title is returned as is.
    return base;
}

TextWithWarnings _avoid_reused_title(const QString &title, const QStringList &recent_titles,
                                     const QString &region, const QString &job, const QString &brand,
                                     const QString &typ, const QString &envv, const QString &symptom,
                                     const QString &request, const QString &work, int max_len,
                                     const QString &company, const QString &phone,
                                     const QString &diversity_salt)
{
    return _avoid_reused_title(title, titles_only(recent_titles), region, job, brand, typ, envv, symptom, request,
                               work, max_len, company, phone, diversity_salt);
}

TextWithWarnings _avoid_reused_title(const QString &title, const RecentTexts &recent, const QString &region,
                                     const QString &job, const QString &brand, const QString &typ,
                                     const QString &envv, const QString &symptom, const QString &request,
                                     const QString &work, int max_len, const QString &company,
                                     const QString &phone, const QString &diversity_salt)
{
    const QString cleaned = _smart_trim_title(_remove_forbidden_contact_company(title, company, phone), max_len);
    // A title that is not reused comes back without any warning.
    if (!is_reused(cleaned, recent))
        return {cleaned, {}};

    TextWithWarnings out{QString(), {reused_title_warning()}};
    // Without a salt, the clock reading is used, so successive calls draw different candidates.
    const QString salt = diversity_salt.isEmpty() ? QString::number(clock().now_ns()) : diversity_salt;
    QStringList candidates;
    // If the second builder throws, the candidates from the first are kept; if the first throws,
    // there are none and the suffix fallback is used.
    try {
        candidates += _build_diverse_title_candidates(u"다양성강화형"_s, region, job, brand, typ, envv, symptom,
                                                      request, work, salt);
        candidates += _build_diverse_title_candidates(u"검색+후킹형"_s, region, job, brand, typ, envv, symptom,
                                                      request, work, salt + u"-alt"_s);
    } catch (const std::exception &e) {
        log_warning(u"[QUALITY] 제목 후보 생성 실패: %1"_s.arg(QString::fromUtf8(e.what())));
    }
    for (const QString &c : candidates) {
        // Each candidate is cleaned like the title, given its keyword and trimmed; the first
        // non-empty one that is not reused wins.
        QString candidate = _remove_forbidden_contact_company(c, company, phone);
        try {
            candidate = _ensure_title_keyword(candidate, region, job, max_len);
        } catch (const std::exception &) {
            // The keyword rule is a nicety here; the candidate stays as it was.
        }
        candidate = _smart_trim_title(candidate, max_len);
        if (!candidate.isEmpty() && !is_reused(candidate, recent)) {
            out.text = candidate;
            return out;
        }
    }
    // The fallback works from the cleaned title, so contact details removed above do not return.
    out.text = _make_unique_title_variant(cleaned, recent, max_len);
    return out;
}

TextWithWarnings _dedupe_repetitive_paragraphs(const QString &body)
{
    const QString trimmed = py_strip(body);
    if (trimmed.isEmpty())
        return {trimmed, {}};
    const QStringList paragraphs = split_paragraphs(trimmed);
    // With a single paragraph there is nothing to compare, and the trimmed body is returned.
    if (paragraphs.size() <= 1)
        return {trimmed, {}};

    QStringList kept;
    std::vector<CompareText> kept_texts;
    int dropped = 0;
    for (const QString &p : paragraphs) {
        CompareText text(p);
        bool repeat = false;
        // Paragraphs under 20 non-blank characters are never treated as repeats. The three checks
        // run from cheapest to dearest, and && stops at the first bound below the threshold, so
        // text_similarity only runs when both bounds allow a repeat.
        if (non_space_cp_len(p) >= 20) {
            const std::size_t from = kept_texts.size() > 8 ? kept_texts.size() - 8 : 0;
            for (std::size_t k = from; k < kept_texts.size() && !repeat; ++k)
                repeat =
                    similarity_upper_bound(text.size(), kept_texts[k].size()) >= PARAGRAPH_REPEAT_THRESHOLD &&
                    similarity_quick_bound(text.normalized(), kept_texts[k].normalized()) >=
                        PARAGRAPH_REPEAT_THRESHOLD &&
                    text_similarity(text, kept_texts[k]) >= PARAGRAPH_REPEAT_THRESHOLD;
        }
        if (repeat) {
            ++dropped;
            continue;
        }
        kept.append(p);
        // Only kept paragraphs become comparison targets; a dropped paragraph is never compared
        // against.
        kept_texts.push_back(std::move(text));
    }
    TextWithWarnings out{py_strip(kept.join(u"\n\n"_s)), {}};
    if (dropped > 0)
        out.warnings.append(repeated_paragraphs_warning(dropped));
    return out;
}

QStringList _quality_keywords(const QString &region, const QString &job, const QString &brand,
                              const QString &typ, const QString &envv, const QString &symptom,
                              const QString &request, const QString &work)
{
    QStringList raw;
    // Exact duplicates among the raw values are skipped here; empty fields add nothing.
    auto add = [&raw](const QString &value) {
        if (!value.isEmpty() && !raw.contains(value))
            raw.append(value);
    };
    for (const QString *field : {&region, &job, &brand, &typ, &envv, &symptom, &request, &work}) {
        QString v = *field;
        // Example: "[서울] 강남" becomes " 서울  강남", and the collapse and strip give "서울 강남".
        v.replace(u'[', u' ').replace(u']', u' ');
        add(py_strip(collapse_space_runs(v)));
    }
    const RegionKeywords rk = _region_keywords(region);
    add(rk.city);
    add(rk.local);
    for (const QString &kw : _title_job_keywords(job, symptom, request, work))
        add(kw);

    QStringList out;
    for (const QString &kw : raw) {
        // Values that differ only in blanks become equal once blanks go, so the list is
        // deduplicated again; order follows the fields, then the region keywords, then the job
        // keywords.
        const QString k = remove_whitespace(kw);
        if (cp_len(k) >= 3 && !out.contains(k))
            out.append(k);
    }
    return out.mid(0, 16);
}

QStringList _keyword_overuse_warnings(const QString &title, const QString &body, const QStringList &keywords)
{
    // Title and body are counted together, without blanks.
    const QString text = remove_whitespace(title + u"\n"_s + body);
    const QString title_text = remove_whitespace(title);
    if (text.isEmpty())
        return {};
    // The unit is the length per 100 characters, at least 1. Example: 1,500 characters give a unit
    // of 15, so a 3-character keyword found 24 times reaches limit 14 and density 1.6 and is
    // warned about.
    const double unit = std::max(1.0, double(cp_len(text)) / 100.0);
    QStringList notes;
    for (const QString &kw : keywords) {
        const QString k = remove_whitespace(kw);
        const qsizetype len = cp_len(k);
        if (len < 3)
            continue;
        const qsizetype count = count_non_overlapping(text, k);
        const qsizetype title_count = count_non_overlapping(title_text, k);
        // Keywords of 3 or 4 characters need 14 occurrences, longer ones 10; a keyword twice in
        // the title is warned about regardless.
        const qsizetype limit = len <= 4 ? 14 : 10;
        const double density = double(count) / unit;
        if (title_count >= 2 || (count >= limit && density >= 1.6))
            notes.append(keyword_overuse_note(kw, int(count)));
    }
    if (notes.isEmpty())
        return {};
    // At most five notes go into the single warning.
    return {keyword_overuse_warning(notes.mid(0, 5))};
}

QStringList _avoid_recent_region_from_pool(const QStringList &pool, const QStringList &recent_regions)
{
    const QStringList items = clean_recent_list(pool);
    // With one item or none, or no recent regions, there is nothing to avoid.
    if (items.size() <= 1 || recent_regions.isEmpty())
        return items;
    // Only the first entry of recent_regions is taken as the last region used.
    const QString last = _clean_region_display_value(recent_regions.first());
    if (last.isEmpty())
        return items;
    QStringList kept;
    for (const QString &item : items)
        if (_clean_region_display_value(item) != last)
            kept.append(item);
    // If every item matches the last region, the whole cleaned pool is returned.
    return kept.isEmpty() ? items : kept;
}

FinishedContent _finalize_quality_content(const QString &title, const QString &body, const QString &region,
                                          const QString &job, const QString &brand, const QString &typ,
                                          const QString &envv, const QString &symptom, const QString &request,
                                          const QString &work, const QString &company, const QString &phone,
                                          const QStringList &recent_titles, const QStringList &recent_openings,
                                          const QStringList &recent_bodies, int max_title_len,
                                          const QString &diversity_salt)
{
    return _finalize_quality_content(title, body, region, job, brand, typ, envv, symptom, request, work, company,
                                     phone, RecentTexts(recent_titles, recent_openings, recent_bodies),
                                     max_title_len, diversity_salt);
}

FinishedContent _finalize_quality_content(const QString &title, const QString &body, const QString &region,
                                          const QString &job, const QString &brand, const QString &typ,
                                          const QString &envv, const QString &symptom, const QString &request,
                                          const QString &work, const QString &company, const QString &phone,
                                          const RecentTexts &recent, int max_title_len,
                                          const QString &diversity_salt)
{
    FinishedContent out;
    QStringList warnings;
    // Prompt leakage is removed before the contact cleaning runs on what is left.
    out.title = _remove_forbidden_contact_company(_remove_prompt_leakage(title), company, phone);
    out.body = _remove_forbidden_contact_company(_remove_prompt_leakage(body), company, phone);

    TextWithWarnings t = _avoid_reused_title(out.title, recent, region, job, brand, typ, envv, symptom,
                                             request, work, max_title_len, company, phone, diversity_salt);
    out.title = t.text;
    warnings += t.warnings;

    TextWithWarnings b = _dedupe_repetitive_paragraphs(out.body);
    out.body = b.text;
    warnings += b.warnings;

    try {
        if (_is_too_similar_body(out.body, recent))
            warnings.append(similar_body_warning());
    } catch (const std::exception &) {
        // A staleness check that cannot run only costs the hint.
    }

    warnings += _keyword_overuse_warnings(
        out.title, out.body, _quality_keywords(region, job, brand, typ, envv, symptom, request, work));
    // A last trim keeps the title within max_title_len whichever path produced it.
    out.title = _smart_trim_title(out.title, max_title_len);
    // Repeated warnings are merged before the list is capped at MAX_QUALITY_WARNINGS.
    out.warnings = dedupe_keep_order(warnings).mid(0, MAX_QUALITY_WARNINGS);
    return out;
}

} // namespace brevanta
