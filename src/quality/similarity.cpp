#include "quality/similarity.h"

#include <algorithm>

namespace brevanta {

namespace {

// Maps one UTF-16 unit to its kept, lower-cased form, or 0 when it is dropped.
// Only two characters outside A-Z lower-case into the kept set: U+0130 (to "i" plus a
// combining dot, which is dropped) and the Kelvin sign U+212A (to "k"). Surrogates belong
// to characters that never lower-case into it.
inline char16_t kept_unit(char16_t c)
{
    if (c < 0x80) {
        if (c >= u'A' && c <= u'Z')
            return char16_t(c + 32);
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            return c;
        return 0;
    }
    if (c >= 0xAC00 && c <= 0xD7A3)
        return c;
    if (c == 0x0130)
        return u'i';
    if (c == 0x212A)
        return u'k';
    return 0;
}

std::u16string normalize_units(const QString &text)
{
    std::u16string out;
    out.reserve(std::size_t(text.size()));
    for (const QChar ch : text) {
        const char16_t k = kept_unit(ch.unicode());
        if (k)
            out.push_back(k);
    }
    return out;
}

// Per-thread scratch of the matcher, reused between calls to avoid allocations.
struct MatchScratch {
    // Run lengths of the previous and the current row, tagged with the row that wrote them,
    // so nothing has to be cleared between rows or calls.
    std::vector<std::uint64_t> tag[2];
    std::vector<std::int32_t> run[2];
    std::uint64_t row = 0;
    // For each position of a: the slice of b's position list holding the same character.
    std::vector<std::int32_t> list_begin, list_end;
    struct Range {
        std::int32_t alo, ahi, blo, bhi;
    };
    std::vector<Range> stack;

    void prepare(std::size_t la, std::size_t lb)
    {
        for (int p = 0; p < 2; ++p) {
            if (tag[p].size() < lb) {
                tag[p].assign(lb, 0);
                run[p].assign(lb, 0);
            }
        }
        list_begin.resize(la);
        list_end.resize(la);
        stack.clear();
    }
};

struct Block {
    std::int32_t i, j, size;
};

// Longest matching block of a[alo:ahi] and b[blo:bhi], then widened over equal neighbours
// (popular characters included), with the tie rules of the classic algorithm.
Block longest_match(const std::u16string &a, const std::u16string &b,
                    const std::vector<std::int32_t> &positions, MatchScratch &s, std::int32_t alo,
                    std::int32_t ahi, std::int32_t blo, std::int32_t bhi)
{
    std::int32_t besti = alo, bestj = blo, bestsize = 0;
    ++s.row; // a gap, so the first row never reads a previous call's values
    for (std::int32_t i = alo; i < ahi; ++i) {
        const std::uint64_t row = ++s.row;
        const int cur = int(row & 1u), prev = cur ^ 1;
        auto *cur_tag = s.tag[cur].data();
        auto *cur_run = s.run[cur].data();
        const auto *prev_tag = s.tag[prev].data();
        const auto *prev_run = s.run[prev].data();
        const std::int32_t *first = positions.data() + s.list_begin[std::size_t(i)];
        const std::int32_t *last = positions.data() + s.list_end[std::size_t(i)];
        if (first == last)
            continue;
        if (*first < blo)
            first = std::lower_bound(first, last, blo);
        for (; first != last; ++first) {
            const std::int32_t j = *first;
            if (j >= bhi)
                break;
            std::int32_t k = 1;
            if (j > 0 && prev_tag[j - 1] == row - 1)
                k = prev_run[j - 1] + 1;
            cur_tag[j] = row;
            cur_run[j] = k;
            if (k > bestsize) {
                besti = i - k + 1;
                bestj = j - k + 1;
                bestsize = k;
            }
        }
    }
    while (besti > alo && bestj > blo && a[std::size_t(besti - 1)] == b[std::size_t(bestj - 1)]) {
        --besti;
        --bestj;
        ++bestsize;
    }
    while (besti + bestsize < ahi && bestj + bestsize < bhi
           && a[std::size_t(besti + bestsize)] == b[std::size_t(bestj + bestsize)])
        ++bestsize;
    return {besti, bestj, bestsize};
}

} // namespace

QString _normalize_compare_text(const QString &text)
{
    const std::u16string n = normalize_units(text);
    return QString(reinterpret_cast<const QChar *>(n.data()), qsizetype(n.size()));
}

QString _quality_norm_title(const QString &title)
{
    return _normalize_compare_text(title);
}

CompareText::CompareText(const QString &text) : norm_(normalize_units(text))
{
    build_index();
}

void CompareText::build_index()
{
    const std::size_t n = norm_.size();
    keys_.clear();
    offsets_.clear();
    positions_.clear();
    if (n == 0)
        return;
    // (character << 32 | position), sorted: groups by character, positions ascending.
    std::vector<std::uint64_t> packed(n);
    for (std::size_t p = 0; p < n; ++p)
        packed[p] = (std::uint64_t(norm_[p]) << 32) | std::uint64_t(p);
    std::sort(packed.begin(), packed.end());
    // From 200 characters on, a character seen more than n / 100 + 1 times is popular and
    // never anchors a match: it is left out of the index.
    const std::size_t popular_over = n >= 200 ? n / 100 + 1 : n;
    positions_.reserve(n);
    std::size_t g = 0;
    while (g < n) {
        const char16_t c = char16_t(packed[g] >> 32);
        std::size_t e = g;
        while (e < n && char16_t(packed[e] >> 32) == c)
            ++e;
        if (e - g <= popular_over) {
            keys_.push_back(c);
            offsets_.push_back(std::int32_t(positions_.size()));
            for (std::size_t q = g; q < e; ++q)
                positions_.push_back(std::int32_t(packed[q] & 0xFFFFFFFFu));
        }
        g = e;
    }
    offsets_.push_back(std::int32_t(positions_.size()));
}

double CompareText::similarity_to(const CompareText &other) const
{
    return text_similarity(*this, other);
}

double text_similarity(const CompareText &at, const CompareText &bt)
{
    const std::u16string &a = at.norm_;
    const std::u16string &b = bt.norm_;
    if (a.empty() || b.empty())
        return 0.0;
    thread_local MatchScratch s;
    s.prepare(a.size(), b.size());

    // Resolve each character of a to its position list in b once for the whole pair.
    const auto &keys = bt.keys_;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto it = std::lower_bound(keys.begin(), keys.end(), a[i]);
        if (it != keys.end() && *it == a[i]) {
            const std::size_t k = std::size_t(it - keys.begin());
            s.list_begin[i] = bt.offsets_[k];
            s.list_end[i] = bt.offsets_[k + 1];
        } else {
            s.list_begin[i] = s.list_end[i] = 0;
        }
    }

    std::int64_t matched = 0;
    s.stack.push_back({0, std::int32_t(a.size()), 0, std::int32_t(b.size())});
    while (!s.stack.empty()) {
        const MatchScratch::Range r = s.stack.back();
        s.stack.pop_back();
        const Block m = longest_match(a, b, bt.positions_, s, r.alo, r.ahi, r.blo, r.bhi);
        if (m.size == 0)
            continue;
        matched += m.size;
        if (r.alo < m.i && r.blo < m.j)
            s.stack.push_back({r.alo, m.i, r.blo, m.j});
        if (m.i + m.size < r.ahi && m.j + m.size < r.bhi)
            s.stack.push_back({m.i + m.size, r.ahi, m.j + m.size, r.bhi});
    }
    return 2.0 * double(matched) / double(a.size() + b.size());
}

double _text_similarity(const QString &a, const QString &b)
{
    return text_similarity(CompareText(a), CompareText(b));
}

std::vector<CompareText> prepare_compare_texts(const QStringList &texts)
{
    std::vector<CompareText> out;
    out.reserve(std::size_t(texts.size()));
    for (const QString &t : texts)
        out.emplace_back(t);
    return out;
}

} // namespace brevanta
