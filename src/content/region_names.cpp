/*
 * Turns a free-text region entry into display text and title material. _clean_region_display_value
 * strips trailing board addresses, brackets, "전체" and repeated tokens. _region_keywords splits the
 * result into a city part and a local part. The variant and preset functions build on that split.
 * Varying choices go through _stable_index, which hashes a seed string with MD5, so the same
 * region and salt always lead to the same pick.
 */
#include "content/region_names.h"

#include "common/text.h"
#include "content/text_rules.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

qsizetype _stable_index(const QString &seed, qsizetype count)
{
    // A count of zero or less gives 0. Otherwise the first four digest bytes, read big-endian, are
    // taken modulo count.
    if (count <= 0)
        return 0;
    const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | std::uint8_t(digest.at(i));
    return qsizetype(std::uint64_t(v) % std::uint64_t(count));
}

// Drops the second copy of a repeat at the very front (A B A B C -> A B C) until none is
// left. Tokens are compared through small integer ids and a rolling hash so that a long,
// hostile entry cannot make this quadratic per pass.
static QStringList remove_leading_repeats(QStringList tokens)
{
    bool changed = true;
    // Each pass removes one front repeat and then starts over, because removing it can expose
    // another.
    while (changed && tokens.size() >= 2) {
        changed = false;
        QHash<QString, std::uint64_t> ids;
        std::vector<std::uint64_t> seq;
        seq.reserve(size_t(tokens.size()));
        for (const QString &t : tokens) {
            // Ids start at 1, since value() returns 0 for a token not yet seen.
            std::uint64_t id = ids.value(t, 0);
            if (id == 0) {
                id = std::uint64_t(ids.size()) + 1;
                ids.insert(t, id);
            }
            seq.push_back(id);
        }
        constexpr std::uint64_t base = 1000003ULL;
        std::vector<std::uint64_t> prefix(seq.size() + 1, 0), power(seq.size() + 1, 1);
        for (size_t i = 0; i < seq.size(); ++i) {
            prefix[i + 1] = prefix[i] * base + seq[i];
            power[i + 1] = power[i] * base;
        }
        // Polynomial hash of seq[from, from+len). Unsigned wraparound is well defined, but two
        // different ranges can share a hash, so a match is confirmed with std::equal.
        auto range_hash = [&](size_t from, size_t len) { return prefix[from + len] - prefix[from] * power[len]; };
        // Tries the longest repeat first. For A B A B C, n = 2 matches and removes the second A B,
        // which leaves A B C.
        for (size_t n = seq.size() / 2; n >= 1; --n) {
            if (range_hash(0, n) == range_hash(n, n)
                && std::equal(seq.begin(), seq.begin() + qsizetype(n), seq.begin() + qsizetype(n))) {
                tokens.remove(qsizetype(n), qsizetype(n));
                changed = true;
                break;
            }
        }
    }
    return tokens;
}

QString _clean_region_display_value(const QString &region)
{
    QString text = collapse_ws(region);
    if (text.isEmpty())
        return QString();
    // A list entry may carry an arrow (or similar) and a board address behind the region.
    for (const QString &sep : {u"→"_s, u"=>"_s, u"="_s, u"|"_s}) {
        const qsizetype at = text.indexOf(sep);
        if (at >= 0)
            text = py_strip(text.left(at));
    }
    QStringList bracket_values;
    for (const QString &inner : bracket_contents(text, 1)) {
        const QString v = collapse_ws(inner);
        if (!v.isEmpty())
            bracket_values.append(v);
    }
    const QString outside = collapse_ws(replace_bracket_groups(text, u" "_s, 0));
    // Text outside the brackets is preferred. The first bracket content is used only when nothing
    // is left outside, and the raw text only when neither exists.
    QString work = !outside.isEmpty() ? outside : (!bracket_values.isEmpty() ? bracket_values.first() : text);
    work.replace(u'[', u' ').replace(u']', u' ');
    work = strip_blanks_commas(collapse_ws(work));

    QStringList tokens;
    for (const QString &raw : work.split(u' ')) {
        const QString t = strip_blanks_commas(raw);
        if (!t.isEmpty() && t != u"전체"_s)
            tokens.append(t);
    }
    tokens = remove_leading_repeats(tokens);
    QStringList merged;
    // Also merges adjacent duplicates further in, so "서울 강남구 강남구" becomes "서울 강남구".
    for (const QString &t : tokens)
        if (merged.isEmpty() || merged.last() != t)
            merged.append(t);
    return py_strip(merged.join(u' '));
}

QString _normalize_title_region(const QString &region)
{
    return _clean_region_display_value(region);
}

QStringList _drop_title_province_tokens(const QStringList &tokens)
{
    QStringList out;
    for (const QString &t : tokens) {
        const QString s = py_strip(t);
        if (!s.isEmpty())
            out.append(s);
    }
    qsizetype first = 0;
    // Leading province tokens are dropped only while at least two tokens remain, so a lone
    // province name is kept.
    while (out.size() - first >= 2 && TITLE_DROP_PROVINCE_TOKENS.contains(out.at(first)))
        ++first;
    return out.mid(first);
}

QString _strip_city_suffix_once(const QString &name)
{
    const QString n = collapse_ws(name);
    if (n.isEmpty())
        return QString();
    const qsizetype len = cp_len(n);
    for (const QString &suffix : CITY_SUFFIXES) {
        const qsizetype slen = cp_len(suffix);
        // A suffix is removed only when more than one code point stays in front of it. Short names
        // that merely end in a suffix are therefore kept whole.
        if (n.endsWith(suffix) && len > slen + 1)
            return py_strip(n.left(n.size() - suffix.size()));
    }
    return n;
}

QString _city_core_name(const QString &city)
{
    const QStringList parts = split_ws(city);
    if (parts.isEmpty())
        return QString();
    return _strip_city_suffix_once(parts.first());
}

QStringList _city_keyword_variants(const QString &city, const QString &diversity_salt)
{
    const QString c = collapse_ws(city);
    if (c.isEmpty())
        return {};
    const QStringList parts = c.split(u' ');
    QStringList variants;
    if (parts.size() == 1) {
        // A single token gives its stripped form first, then the full form.
        const QString stripped = _strip_city_suffix_once(parts.first());
        if (!stripped.isEmpty() && stripped != parts.first())
            variants = {stripped, parts.first()};
        else
            variants = {parts.first()};
    } else {
        // With several tokens the order is: the text with its last token stripped, the full text,
        // then the first token stripped.
        const QString last_stripped = _strip_city_suffix_once(parts.last());
        if (!last_stripped.isEmpty() && last_stripped != parts.last()) {
            QStringList replaced = parts;
            replaced.last() = last_stripped;
            variants.append(replaced.join(u' '));
        }
        variants.append(c);
        const QString first_stripped = _strip_city_suffix_once(parts.first());
        if (!first_stripped.isEmpty())
            variants.append(first_stripped);
    }
    for (QString &v : variants)
        v = collapse_ws(v);
    variants = dedupe_keep_order(variants);
    // The salt rotates the list by a stable offset, so different salts lead with different
    // variants. An empty salt keeps the base order.
    if (!diversity_salt.isEmpty() && variants.size() > 1) {
        const qsizetype k = _stable_index(c + u'|' + diversity_salt + u"|city-keyword-variant-v1"_s, variants.size());
        variants = variants.mid(k) + variants.mid(0, k);
    }
    return variants.mid(0, 4);
}

RegionKeywords _region_keywords(const QString &region)
{
    QStringList tokens;
    for (const QString &t : split_ws(_normalize_title_region(region)))
        if (t != u"전체"_s)
            tokens.append(t);
    tokens = _drop_title_province_tokens(tokens);
    if (tokens.isEmpty())
        return {};
    if (tokens.size() >= 2) {
        // Looks from the end for the last token with a local-name ending. Tokens before it become
        // the city, and tokens after it are dropped.
        for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
            const QString &t = tokens.at(i);
            const bool local = std::any_of(LOCAL_NAME_ENDINGS.cbegin(), LOCAL_NAME_ENDINGS.cend(),
                                           [&](const QString &e) { return t.endsWith(e); });
            if (local)
                return {collapse_ws(tokens.mid(0, i).join(u' ')), collapse_ws(t)};
        }
    }
    // Without a local token, the whole text is the city and local is empty.
    return {collapse_ws(tokens.join(u' ')), QString()};
}

QString _region_title_preset(const QString &region, const QString &diversity_salt)
{
    const RegionKeywords rk = _region_keywords(region);
    QStringList ordered = region_preset_preferences(_city_core_name(rk.city));
    if (!rk.local.isEmpty() && !ordered.contains(u"상세우선형"_s))
        ordered.append(u"상세우선형"_s);
    for (const QString &p : TITLE_PRESETS)
        if (!ordered.contains(p))
            ordered.append(p);
    // Without a salt only the first preset can be chosen. With a salt, the choice is one of the
    // first four.
    const QStringList usable = ordered.mid(0, diversity_salt.isEmpty() ? 1 : 4);
    const QString seed = QStringList{rk.city, rk.local, region,
                                     diversity_salt.isEmpty() ? u"base"_s : diversity_salt,
                                     u"region-title-preset-v3"_s}
                             .join(u'|');
    return usable.at(_stable_index(seed, usable.size()));
}

QStringList _place_variants(const QString &region)
{
    const RegionKeywords rk = _region_keywords(region);
    // No salt is passed, so the city forms keep their base order here.
    const QStringList city_options = _city_keyword_variants(rk.city);
    QStringList out;
    if (!city_options.isEmpty() && !rk.local.isEmpty()) {
        // Up to three city forms are each joined to the local part with and without a space,
        // followed by the local part alone. The plain city forms come after these, and the
        // deduplicated list is cut to six.
        for (const QString &opt : city_options.mid(0, 3)) {
            out.append(opt + u' ' + rk.local);
            out.append(opt + rk.local);
        }
        out.append(rk.local);
    } else if (!rk.local.isEmpty()) {
        out.append(rk.local);
    }
    out += city_options.mid(0, 3);
    for (QString &v : out)
        v = collapse_ws(v);
    return dedupe_keep_order(out).mid(0, 6);
}

} // namespace brevanta
