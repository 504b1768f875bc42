/*
 * Records what earlier posts said, so staleness counts can flag a new body or title that repeats
 * them. A post's region is added to the place names before its body is read. Each sentence then
 * yields a key and a set of word-run hashes, with numbers masked as "#" and place names as "@".
 * Figures with units are stored per region and compared only within that region. Titles are stored
 * as adjacent word pairs, and the counting methods only read what add_post and add_title stored.
 */
#include "quality/recent_posts.h"

#include "common/text.h"
#include "quality/body_forms.h"

#include <QRegularExpression>

#include <algorithm>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {

// Shorter pieces (headings, "감사합니다.") are shared by design.
constexpr qsizetype SENTENCE_MIN_CHARS = 12;

} // namespace

QStringList RecentPosts::sentence_keys(const QString &body, const QStringList &places)
{
    // Integers and decimals alike become one "#".
    static const QRegularExpression digits(u"\\d+(?:\\.\\d+)?"_s);
    QStringList out;
    for (const QString &s : split_sentences(body_before_contact(body))) {
        QString key;
        key.reserve(s.size());
        for (const QChar c : s)
            if (!c.isSpace())
                key += c;
        // The length is measured with spaces removed but before masking, so a sentence shortened
        // to "#" still counts by its original digits.
        if (cp_len(key) < SENTENCE_MIN_CHARS)
            continue;
        // "저압 6.1" and "저압 7.3" in one sentence read as the same sentence, and so do one
        // sentence about two places.
        key.replace(digits, u"#"_s);
        // places_ is sorted longest first, so "수원시" is masked before "수원" could leave a stray "시".
        for (const QString &place : places)
            key.replace(place, u"@"_s);
        out.append(key);
    }
    return out;
}

QList<QList<size_t>> RecentPosts::sentence_runs(const QString &body, const QStringList &places)
{
    static const QRegularExpression digits(u"\\d+(?:\\.\\d+)?"_s);
    QList<QList<size_t>> out;
    for (const QString &s : split_sentences(body_before_contact(body))) {
        QString masked = s;
        masked.replace(digits, u"#"_s);
        for (const QString &place : places)
            masked.replace(place, u"@"_s);
        const QStringList words = split_ws(masked);
        QList<size_t> runs;
        // A sentence with fewer than RUN_WORDS words yields an empty list but still takes its
        // place in the result.
        for (qsizetype i = 0; i + RUN_WORDS <= words.size(); ++i) {
            size_t h = 0;
            // The fold multiplies and then xors each word's hash, so the same words in another
            // order give another value.
            for (qsizetype j = i; j < i + RUN_WORDS; ++j)
                h = h * 1000003u ^ qHash(words.at(j));
            runs.append(h);
        }
        out.append(runs);
    }
    return out;
}

QSet<QString> RecentPosts::figures(const QString &body)
{
    // A number with the unit of a fact of the job; plain counts and minutes are left out.
    static const QRegularExpression figure(
        u"(\\d+(?:\\.\\d+)?)\\s*(kgf/cm²|kg|g|층|m(?![a-zA-Z])|°C|도(?![시구])|N·m|년)"_s);
    QSet<QString> out;
    auto it = figure.globalMatch(body_before_contact(body));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString unit = m.captured(2);
        // "°C" and "도" count as one unit, so "25°C" and "25도" are the same figure.
        if (unit == u"°C"_s)
            unit = u"도"_s;
        // The figure is the number followed by its unit, without the space between them.
        out.insert(m.captured(1) + unit);
    }
    return out;
}

QStringList RecentPosts::title_words(const QString &title)
{
    // Every run of characters other than word characters and "·" becomes one space.
    static const QRegularExpression marks(u"[^\\w·]+"_s, QRegularExpression::UseUnicodePropertiesOption);
    QString t = title;
    t.replace(marks, u" "_s);
    return split_ws(t);
}

void RecentPosts::add_place(const QString &region)
{
    for (const QString &word : split_ws(region)) {
        QStringList forms = {word};
        // "수원시" is also told as "수원", "해운대구" as "해운대".
        if (cp_len(word) >= 3 && (word.endsWith(u'시') || word.endsWith(u'군') || word.endsWith(u'구')))
            forms.append(word.chopped(1));
        // Forms shorter than two code points are skipped, and each form is stored once.
        for (const QString &f : forms)
            if (cp_len(f) >= 2 && !places_.contains(f))
                places_.append(f);
    }
    // Resorted after every call so masking always tries longer names first.
    std::sort(places_.begin(), places_.end(), [](const QString &x, const QString &y) { return x.size() > y.size(); });
}

void RecentPosts::add_post(const QString &body, const QString &region)
{
    // The region is added first, so this post's own place names are already masked in its keys.
    add_place(region);
    for (const QString &k : sentence_keys(body, places_))
        sentences_.insert(k);
    for (const QList<size_t> &runs : sentence_runs(body, places_))
        for (const size_t r : runs)
            runs_.insert(r);
    // Figures are kept only for posts with a region, since retold_figures compares within one
    // region.
    if (!region.trimmed().isEmpty())
        told_.push_back({region.trimmed(), figures(body)});
}

void RecentPosts::add_title(const QString &title)
{
    const QStringList words = title_words(title);
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        title_pairs_.insert(words.at(i) + u' ' + words.at(i + 1));
}

int RecentPosts::told_sentences(const QString &text) const
{
    int stale = 0;
    for (const QString &k : sentence_keys(text, places_))
        if (sentences_.contains(k))
            ++stale;
    return stale;
}

int RecentPosts::retold_runs(const QString &text) const
{
    int stale = 0;
    for (const QList<size_t> &runs : sentence_runs(text, places_))
        stale += std::any_of(runs.cbegin(), runs.cend(), [this](size_t r) { return runs_.contains(r); }) ? 1 : 0;
    return stale;
}

int RecentPosts::body_staleness(const QString &body, const QString &region) const
{
    // Word runs are not part of this count; retold_runs is separate.
    return told_sentences(body) + retold_figures(body, region);
}

int RecentPosts::retold_figures(const QString &body, const QString &region) const
{
    int stale = 0;
    const QString place = region.trimmed();
    if (place.isEmpty())
        return stale;
    const QSet<QString> mine = figures(body);
    for (const Told &t : told_) {
        if (t.region != place)
            continue;
        qsizetype shared = 0;
        for (const QString &f : mine)
            shared += t.figures.contains(f) ? 1 : 0;
        // Each earlier post of the same region costs two per shared figure beyond the first.
        // Example: three shared figures give 4; one gives 0.
        stale += 2 * int(std::max<qsizetype>(0, shared - 1));
    }
    return stale;
}

int RecentPosts::title_staleness(const QString &title, const QSet<QString> &skip) const
{
    const QStringList words = title_words(title);
    int stale = 0;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        // A pair containing a skipped word is never counted, even if that pair was seen before.
        if (skip.contains(words.at(i)) || skip.contains(words.at(i + 1)))
            continue;
        if (title_pairs_.contains(words.at(i) + u' ' + words.at(i + 1)))
            ++stale;
    }
    return stale;
}

} // namespace brevanta
