// The gestalt similarity: reference values, normalisation, and generated texts whose
// expected match counts were taken from the classic Ratcliff/Obershelp matcher (with its
// "popular character" rule for second texts of 200 characters and more).

#include "quality/similarity.h"

#include <QtTest>

#include <map>
#include <unordered_map>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

// The same little generator the expected values were produced with.
struct Lcg {
    quint64 x;
    int next()
    {
        // Returns x >> 16, a value in 0..32767, since x stays below 2^31.
        x = (x * 1103515245u + 12345u) % (1u << 31);
        return int(x >> 16);
    }
};

// 2 * (characters shared, with repeats) / (len a + len b), counted the plain way.
double shared_bound(const QString &a, const QString &b)
{
    // Empty on either side gives 0, as for the ratio itself.
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    // Counts each UTF-16 unit of a, and each unit of b then uses up one count, so "aab" and "abb"
    // share one a and one b: 2 × 2 / 6 ≈ 0.667.
    std::map<char16_t, int> count;
    for (const QChar c : a)
        ++count[c.unicode()];
    int shared = 0;
    for (const QChar c : b) {
        int &n = count[c.unicode()];
        if (n > 0) {
            --n;
            ++shared;
        }
    }
    return 2.0 * shared / double(a.size() + b.size());
}

// Characters run from U+AC00 on; a small alphabet such as 3 gives many repeats.
QString syllables(Lcg &rng, int n, int alphabet)
{
    QString s;
    for (int k = 0; k < n; ++k)
        s.append(QChar(char16_t(0xAC00 + rng.next() % alphabet)));
    return s;
}

// Korean syllables, Latin letters and digits: `alphabet` characters of ALPHABET from `from`
// (19 Korean syllables, then 21 Latin letters and digits).
QString mixed(Lcg &rng, int n, int alphabet, int from = 0)
{
    // Indices run from `from` to from + alphabet - 1, which stays inside the 40 characters for
    // every call here; from = 19 draws only Latin letters and digits.
    static const QString ALPHABET = u"가나다라마바사아자차카타파하에어컨충전abcdefghxyz0123456789"_s;
    QString s;
    for (int k = 0; k < n; ++k)
        s.append(ALPHABET.at(from + rng.next() % alphabet));
    return s;
}

// The same text as a user would write it: blanks, line breaks, punctuation, an emoji and
// capitals, all of which the normalisation takes away again.
QString decorate(const QString &text)
{
    QString out;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        // Only ASCII is upper-cased; a blank follows every 7th character, "!\n" every 11th, and an
        // emoji plus é every 53rd.
        out.append(c.unicode() < 0x80 ? c.toUpper() : c);
        if (k % 7 == 6)
            out.append(u' ');
        if (k % 11 == 10)
            out.append(u"!\n"_s);
        if (k % 53 == 52)
            out.append(u"\U0001F600\u00e9"_s);
    }
    return out;
}

QString pattern(int n, int mod, int mult, int off)
{
    // Character k is U+AC00 + (k × mult + off) mod `mod`; with mod 60 and mult 7 each of the 60
    // syllables recurs 4 or 5 times at n = 250, above the limit of 3, so that row has 0 matches.
    QString s;
    for (int k = 0; k < n; ++k)
        s.append(QChar(char16_t(0xAC00 + (k * mult + off) % mod)));
    return s;
}

// A plain, slow transcription of the matching rules, used to cross-check the fast matcher
// on many random inputs.
int slow_matches(const QString &a, const QString &b)
{
    // Holds the ascending positions of each character of b, the only places a match can start
    // from.
    std::map<QChar, std::vector<int>> b2j;
    for (int j = 0; j < b.size(); ++j)
        b2j[b.at(j)].push_back(j);
    // From 200 characters on, any character occurring more than size/100 + 1 times is dropped; at
    // 250 characters the limit is 3, so a fourth occurrence removes that character.
    if (b.size() >= 200) {
        const size_t limit = size_t(b.size() / 100 + 1);
        for (auto it = b2j.begin(); it != b2j.end();)
            it = it->second.size() > limit ? b2j.erase(it) : std::next(it);
    }
    int total = 0;
    // A stack of ranges still to match, starting with both whole texts; each matched block splits
    // its range into the parts left and right of it.
    std::vector<std::array<int, 4>> queue{{0, int(a.size()), 0, int(b.size())}};
    while (!queue.empty()) {
        const auto [alo, ahi, blo, bhi] = queue.back();
        queue.pop_back();
        int bi = alo, bj = blo, bk = 0;
        std::unordered_map<int, int> j2len;
        // j2len maps a position j of b to the length of the match ending at a[i-1] and b[j]; next
        // rebuilds it for row i, so only one row is ever held.
        for (int i = alo; i < ahi; ++i) {
            std::unordered_map<int, int> next;
            auto it = b2j.find(a.at(i));
            if (it != b2j.end()) {
                for (int j : it->second) {
                    if (j < blo)
                        continue;
                    // Positions are ascending, so the first one past bhi ends the scan.
                    if (j >= bhi)
                        break;
                    const auto prev = j2len.find(j - 1);
                    const int k = next[j] = (prev == j2len.end() ? 0 : prev->second) + 1;
                    // Strict greater-than keeps the earliest longest block, lowest i first and
                    // then lowest j.
                    if (k > bk) {
                        bi = i - k + 1;
                        bj = j - k + 1;
                        bk = k;
                    }
                }
            }
            j2len = std::move(next);
        }
        // Popular characters never anchor a block but may still extend one on either side, since
        // these loops compare a and b directly.
        while (bi > alo && bj > blo && a.at(bi - 1) == b.at(bj - 1)) {
            --bi;
            --bj;
            ++bk;
        }
        while (bi + bk < ahi && bj + bk < bhi && a.at(bi + bk) == b.at(bj + bk))
            ++bk;
        // With no block the range adds nothing and is not split.
        if (bk == 0)
            continue;
        total += bk;
        // A side is pushed only when both of its halves are non-empty; the order in which ranges
        // are taken does not change the total.
        if (alo < bi && blo < bj)
            queue.push_back({alo, bi, blo, bj});
        if (bi + bk < ahi && bj + bk < bhi)
            queue.push_back({bi + bk, ahi, bj + bk, bhi});
    }
    return total;
}

} // namespace

class TestSimilarity final : public QObject {
    Q_OBJECT

private slots:
    // Normalisation keeps Hangul syllables, lowered ASCII letters and digits and drops the rest,
    // including accented letters, kana, full-width Latin and jamo; İ and the Kelvin sign come out
    // as i and k.
    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("blanks and punctuation") << u"에어컨 가스충전!"_s << u"에어컨가스충전"_s;
        QTest::addRow("ascii lowered") << u"AB c-9"_s << u"abc9"_s;
        QTest::addRow("accents, kana, emoji vanish") << u"caf\u00e9 \u30a2\U0001F600x"_s << u"cafx"_s;
        QTest::addRow("full-width latin vanishes") << u"\uff21\uff22A"_s << u"a"_s;
        QTest::addRow("dotted capital I and Kelvin sign") << u"\u0130\u212A"_s << u"ik"_s;
        QTest::addRow("jamo are not syllables") << u"\u3131\u314f가"_s << u"가"_s;
        QTest::addRow("only punctuation") << u"!?… — ·"_s << QString();
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(_normalize_compare_text(text), expected);
        // The title normaliser must agree with the compare normaliser on every row.
        QCOMPARE(_quality_norm_title(text), expected);
    }

    void reference_values_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("expected");
        QTest::addRow("blanks and punctuation vanish") << u"에어컨 가스충전!"_s << u"에어컨가스충전"_s << 1.0;
        QTest::addRow("punctuation only") << u"!!!"_s << u"...?"_s << 0.0;
        QTest::addRow("one side empty") << u"에어컨"_s << QString() << 0.0;
        QTest::addRow("case ignored") << u"ABC"_s << u"abc"_s << 1.0;
        // Both normalise to 9 characters with 7 matched, so 2 × 7 / 18.
        QTest::addRow("region differs") << u"수원 에어컨가스충전"_s << u"오산 에어컨가스충전"_s << 14.0 / 18.0;
        // 7 + 4 characters with all 4 of the shorter matched: 8/11.
        QTest::addRow("contained") << u"에어컨가스충전"_s << u"가스충전"_s << 8.0 / 11.0;
        // bcd is the one block, 3 characters from each side: 6/8.
        QTest::addRow("rotated") << u"abcd"_s << u"bcda"_s << 0.75;
        // 11 + 9 characters with 9 matched: 18/20 = 0.9.
        QTest::addRow("suffix added") << u"수원 에어컨가스충전 후기"_s << u"수원 에어컨가스충전"_s << 0.9;
    }
    void reference_values()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, expected);
        QCOMPARE(_text_similarity(a, b), expected);
    }

    // Expected match counts from the classic matcher; the long cases cross the 200-character
    // line where frequent characters of the second text stop anchoring matches.
    void generated_texts_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("matches");
        QTest::addRow("250 chars, every syllable popular")
            << pattern(250, 60, 7, 0) << pattern(250, 60, 7, 3) << 0;
        QTest::addRow("199 chars, nothing popular")
            << pattern(199, 60, 7, 0) << pattern(199, 60, 7, 3) << 190;
        QTest::addRow("all popular, widened from the start")
            << pattern(120, 50, 7, 0) << pattern(200, 50, 7, 0) << 120;
        QTest::addRow("popular rule can also raise the count")
            << pattern(300, 97, 5, 1) << pattern(260, 80, 3, 0) << 10;
        QTest::addRow("760 chars") << pattern(760, 400, 13, 0) << pattern(760, 400, 13, 5) << 575;
        const int small[][4] = {{1, 31, 27, 18}, {2, 32, 29, 12}, {3, 33, 31, 17}, {4, 34, 33, 18},
                                {5, 35, 35, 23}, {6, 36, 37, 23}, {7, 37, 39, 12}, {8, 38, 41, 20}};
        for (const auto &row : small) {
            Lcg rng{quint64(row[0])};
            const QString a = syllables(rng, row[1], 3);
            const QString b = syllables(rng, row[2], 3);
            QTest::addRow("3 syllables, seed %d", row[0]) << a << b << row[3];
        }
        const int large[][2] = {{9, 11}, {10, 18}, {11, 11}, {12, 20}, {13, 29}, {14, 23}};
        for (const auto &row : large) {
            Lcg rng{quint64(row[0])};
            const QString a = syllables(rng, 400, 150);
            const QString b = syllables(rng, 300, 150);
            QTest::addRow("400 vs 300 chars, seed %d", row[0]) << a << b << row[1];
        }
        // Korean, Latin and digits mixed, written with blanks, punctuation and capitals;
        // {seed, length a, length b, alphabet, matches}.
        const int mixed_rows[][5] = {{21, 30, 40, 8, 16},     {22, 60, 50, 20, 5},    {23, 150, 199, 37, 33},
                                     {24, 199, 200, 37, 4},   {25, 210, 260, 37, 3},  {26, 320, 280, 12, 0},
                                     {27, 500, 520, 37, 6},   {28, 760, 760, 37, 0},  {29, 250, 90, 30, 15},
                                     {30, 90, 250, 30, 2},    {31, 400, 400, 37, 0},  {32, 230, 230, 5, 1}};
        for (const auto &row : mixed_rows) {
            Lcg rng{quint64(row[0])};
            const QString a = mixed(rng, row[1], row[3]);
            const QString b = mixed(rng, row[2], row[3]);
            QTest::addRow("mixed %d vs %d chars, seed %d", row[1], row[2], row[0])
                << decorate(a) << decorate(b) << row[4];
        }
    }
    void generated_texts()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, matches);
        const QString na = _normalize_compare_text(a);
        const QString nb = _normalize_compare_text(b);
        // The expected ratio is rebuilt from the count and the normalised lengths, the decorations
        // having been removed.
        const double expected = 2.0 * matches / double(na.size() + nb.size());
        QCOMPARE(_text_similarity(a, b), expected);
        // The slow matcher must reach the same count, so both are checked against one reference.
        QCOMPARE(slow_matches(na, nb), matches);
    }

    void matches_slow_transcription_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("kind");
        QTest::addRow("Korean") << 77 << 0;
        QTest::addRow("Latin and digits") << 78 << 1;
        QTest::addRow("mixed, written out") << 79 << 2;
    }
    void matches_slow_transcription()
    {
        // Prepared texts reused across many pairs, and one text object refilled for each
        // pair, must give what a fresh match gives; a quarter of the texts are long enough
        // for the popular-character rule.
        QFETCH(int, seed);
        QFETCH(int, kind);
        Lcg rng{quint64(seed)};
        std::vector<QString> texts;
        for (int n = 0; n < 32; ++n) {
            // Every fourth text is 200 to 599 characters, past the popular-character line; the
            // rest are 1 to 60.
            const int len = (n % 4 == 0) ? 200 + rng.next() % 400 : 1 + rng.next() % 60;
            if (kind == 0)
                texts.push_back(syllables(rng, len, 2 + rng.next() % 40));
            else if (kind == 1)
                texts.push_back(mixed(rng, len, 2 + rng.next() % 20, 19));
            else
                texts.push_back(decorate(mixed(rng, len, 2 + rng.next() % 36)));
        }
        std::vector<CompareText> prepared;
        for (const QString &t : texts)
            prepared.emplace_back(t);
        // One object is reassigned for every pair, to check that assign leaves nothing behind from
        // the previous text.
        CompareText refilled;
        for (size_t i = 0; i < texts.size(); ++i) {
            const QString ni = _normalize_compare_text(texts[i]);
            for (size_t j = 0; j < texts.size(); ++j) {
                const QString nj = _normalize_compare_text(texts[j]);
                const int m = slow_matches(ni, nj);
                // An empty side scores 0, as in the matcher.
                const double expected = ni.isEmpty() || nj.isEmpty() ? 0.0 : 2.0 * m / double(ni.size() + nj.size());
                refilled.assign(texts[j]);
                // Over all 1024 ordered pairs, each text paired with itself included, the
                // prepared, refilled and plain routes must equal the reference exactly; QFAIL
                // names the failing pair.
                if (text_similarity(prepared[i], prepared[j]) != expected
                    || text_similarity(prepared[i].normalized(), refilled) != expected
                    || _text_similarity(texts[i], texts[j]) != expected)
                    QFAIL(qPrintable(u"pair %1/%2"_s.arg(i).arg(j)));
                // The shared-character bound that screens pairs: never below the ratio, and
                // the multiset count it stands for.
                const double bound =
                    similarity_quick_bound(prepared[i].normalized(), prepared[j].normalized());
                // A bound below the ratio would screen out pairs that should be scored.
                if (bound < expected || bound != shared_bound(ni, nj))
                    QFAIL(qPrintable(u"bound of pair %1/%2"_s.arg(i).arg(j)));
            }
        }
    }

    void not_symmetric_past_200()
    {
        // The popular characters depend on the second text only.
        const QString a = pattern(300, 97, 5, 1);
        const QString b = pattern(260, 80, 3, 0);
        // The same pair in the other order gives a different ratio, while repeating a call gives
        // the same one.
        QVERIFY(_text_similarity(a, b) != _text_similarity(b, a));
        QCOMPARE(_text_similarity(a, b), _text_similarity(a, b));
    }
};

QTEST_GUILESS_MAIN(TestSimilarity)
#include "test_similarity.moc"
