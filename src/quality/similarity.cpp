#include "quality/similarity.h"

#include <algorithm>

namespace brevanta {

namespace {

// Slot of each UTF-16 unit while one text is being indexed or one pair resolved; -1 when
// unused. Every user puts back -1 where it wrote, so the table never needs clearing. A text
// holds at most 36 + 11172 distinct kept characters, so 16 bits hold any slot and the part
// of the table Korean text touches stays small enough for the fastest cache.
std::int16_t *slot_table()
{
    thread_local std::vector<std::int16_t> table(0x10000, -1);
    return table.data();
}

// Per-thread scratch of the matcher, reused between calls to avoid allocations.
struct MatchScratch {
    // Run lengths of the previous and the current row, one cell per position of b (and one
    // before the first) holding (row << 32 | run length), so nothing has to be cleared
    // between rows or calls: a cell counts only when its row is the previous one. Row numbers are base + i, with a fresh
    // base for every block search; when bases run out the cells are cleared once.
    std::vector<std::uint64_t> cells[2];
    std::uint64_t next_base = 2;
    // The positions of a whose character can anchor a match, ascending, each with its slice
    // of b's position list: rows without one are never visited.
    struct Row {
        std::int32_t i, begin, end;
    };
    std::vector<Row> rows;
    struct Range {
        std::int32_t alo, ahi, blo, bhi;
    };
    std::vector<Range> stack;

    void prepare(std::size_t lb)
    {
        for (auto &c : cells) {
            if (c.size() < lb + 1)
                c.assign(lb + 1, 0);
        }
        rows.clear();
        stack.clear();
    }

    std::uint64_t take_base(std::size_t la)
    {
        const std::uint64_t need = std::uint64_t(la) + 2;
        if (next_base + need >= (std::uint64_t(1) << 32)) {
            for (auto &c : cells)
                std::fill(c.begin(), c.end(), 0);
            next_base = 2;
        }
        const std::uint64_t base = next_base;
        next_base += need;
        return base;
    }
};

struct Block {
    std::int32_t i, j, size;
};

// Longest matching block of a[alo:ahi] and b[blo:bhi], then widened over equal neighbours
// (popular characters included), with the tie rules of the classic algorithm: the first
// strictly longer run in the order of i, then j, wins.
Block longest_match(std::u16string_view a, std::u16string_view b, const std::int32_t *positions,
                    MatchScratch &s, std::int32_t alo, std::int32_t ahi, std::int32_t blo, std::int32_t bhi)
{
    std::int32_t besti = alo, bestj = blo, bestsize = 0;
    // Rows base + alo - 1 and below were never written in this search.
    const std::uint64_t base = s.take_base(a.size());
    std::uint64_t *const cells[2] = {s.cells[0].data(), s.cells[1].data()};
    const MatchScratch::Row *row = std::lower_bound(
        s.rows.data(), s.rows.data() + s.rows.size(), alo,
        [](const MatchScratch::Row &r, std::int32_t i) { return r.i < i; });
    const MatchScratch::Row *const rows_end = s.rows.data() + s.rows.size();
    for (; row != rows_end && row->i < ahi; ++row) {
        const std::int32_t i = row->i;
        const std::uint64_t tag = base + std::uint64_t(i);
        const std::int32_t *first = positions + row->begin;
        const std::int32_t *const last = positions + row->end;
        // A row whose positions all lie before or after the range has nothing to offer.
        if (last[-1] < blo || *first >= bhi)
            continue;
        if (last - first > 8)
            first = std::lower_bound(first, last, blo);
        else
            while (first != last && *first < blo)
                ++first;
        std::uint64_t *const cur = cells[tag & 1u];
        const std::uint64_t *const prev = cells[(tag & 1u) ^ 1u];
        const std::uint64_t prev_tag = (tag - 1) << 32;
        for (; first != last; ++first) {
            const std::int32_t j = *first;
            if (j >= bhi)
                break;
            // Cell j + 1 belongs to position j, so position j - 1 needs no bounds test.
            const std::uint64_t c = prev[j];
            const std::uint64_t extend = (c & ~std::uint64_t(0xFFFFFFFFu)) == prev_tag ? (c & 0xFFFFFFFFu) : 0;
            const std::int32_t k = std::int32_t(extend) + 1;
            cur[j + 1] = (tag << 32) | std::uint64_t(std::uint32_t(k));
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

void normalize_compare_units(QStringView text, std::u16string &out)
{
    out.clear();
    out.reserve(std::size_t(text.size()));
    for (const QChar ch : text) {
        const char16_t k = compare_unit(ch.unicode());
        if (k)
            out.push_back(k);
    }
}

QString _normalize_compare_text(const QString &text)
{
    std::u16string n;
    normalize_compare_units(text, n);
    return QString(reinterpret_cast<const QChar *>(n.data()), qsizetype(n.size()));
}

QString _quality_norm_title(const QString &title)
{
    return _normalize_compare_text(title);
}

CompareText::CompareText(QStringView text)
{
    assign(text);
}

void CompareText::assign(QStringView text)
{
    normalize_compare_units(text, norm_);
    build_index();
}

void CompareText::assign_normalized(std::u16string_view normalized)
{
    norm_.assign(normalized);
    build_index();
}

void CompareText::build_index()
{
    // Two passes without sorting: count each character (numbering them in order of first
    // appearance), then drop every position into its character's slice. Positions come out
    // ascending because the text is walked in order.
    keys_.clear();
    offsets_.clear();
    positions_.clear();
    const std::size_t n = norm_.size();
    if (n == 0)
        return;
    std::int16_t *slot = slot_table();
    for (const char16_t c : norm_) {
        std::int16_t &k = slot[c];
        if (k < 0) {
            k = std::int16_t(keys_.size());
            keys_.push_back(c);
            offsets_.push_back(0);
        }
        ++offsets_[std::size_t(k)];
    }
    // From 200 characters on, a character seen more than n / 100 + 1 times is popular and
    // never anchors a match: its slice stays empty.
    const std::size_t popular_over = n >= 200 ? n / 100 + 1 : n;
    std::int32_t total = 0;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const std::int32_t count = offsets_[k];
        offsets_[k] = total;
        if (std::size_t(count) <= popular_over)
            total += count;
        else
            slot[keys_[k]] = -1;
    }
    offsets_.push_back(total);
    positions_.resize(std::size_t(total));
    thread_local std::vector<std::int32_t> cursor;
    cursor.assign(offsets_.begin(), offsets_.end() - 1);
    for (std::size_t p = 0; p < n; ++p) {
        const std::int16_t k = slot[norm_[p]];
        if (k >= 0)
            positions_[std::size_t(cursor[std::size_t(k)]++)] = std::int32_t(p);
    }
    for (const char16_t c : keys_)
        slot[c] = -1;
}

double CompareText::similarity_to(const CompareText &other) const
{
    return text_similarity(*this, other);
}

double text_similarity(std::u16string_view a, const CompareText &bt)
{
    const std::u16string_view b = bt.norm_;
    if (a.empty() || b.empty())
        return 0.0;
    thread_local MatchScratch s;
    s.prepare(b.size());

    // Resolve each character of a to its position list in b once for the whole pair.
    std::int16_t *slot = slot_table();
    const std::size_t keys = bt.keys_.size();
    for (std::size_t k = 0; k < keys; ++k) {
        if (bt.offsets_[k] != bt.offsets_[k + 1])
            slot[bt.keys_[k]] = std::int16_t(k);
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::int16_t k = slot[a[i]];
        if (k >= 0)
            s.rows.push_back({std::int32_t(i), bt.offsets_[std::size_t(k)], bt.offsets_[std::size_t(k) + 1]});
    }
    for (const char16_t c : bt.keys_)
        slot[c] = -1;

    std::int64_t matched = 0;
    s.stack.push_back({0, std::int32_t(a.size()), 0, std::int32_t(b.size())});
    while (!s.stack.empty()) {
        const MatchScratch::Range r = s.stack.back();
        s.stack.pop_back();
        const Block m = longest_match(a, b, bt.positions_.data(), s, r.alo, r.ahi, r.blo, r.bhi);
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

double similarity_quick_bound(std::u16string_view a, std::u16string_view b)
{
    if (a.empty() || b.empty())
        return 0.0;
    // 16-bit counts hold any text shorter than this; longer ones keep the length bound.
    if (a.size() > 0xFFFF)
        return similarity_upper_bound(a.size(), b.size());
    thread_local std::vector<std::uint16_t> counts(0x10000, 0);
    std::uint16_t *count = counts.data();
    for (const char16_t c : a)
        ++count[c];
    std::size_t shared = 0;
    for (const char16_t c : b) {
        if (count[c] > 0) {
            --count[c];
            ++shared;
        }
    }
    for (const char16_t c : a)
        count[c] = 0;
    return 2.0 * double(shared) / double(a.size() + b.size());
}

double _text_similarity(const QString &a, const QString &b)
{
    thread_local std::u16string na;
    normalize_compare_units(a, na);
    return text_similarity(na, CompareText(b));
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
