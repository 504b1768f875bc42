// The local writer's building blocks: seeding, pickers, sections, contact and summary
// paragraphs, style plans and length levels.

#include "common/random.h"
#include "writer/local_toolkit.h"
#include "writer/phrases.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTest>
#include <QThread>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestLocalToolkit final : public QObject {
    Q_OBJECT

private slots:
    // Puts the real clock back after each slot, so a failed test cannot leave a FixedClock
    // installed.
    void cleanup() { set_clock(nullptr); }

    // The first draws from two generators with the same parts at the same frozen instant must be
    // equal. After the fixed clock moves by one microsecond, the first draw must change, which
    // shows the clock reading is part of the seed.
    void rng_mixes_in_the_clock()
    {
        const QStringList parts = {u"에어컨 가스충전"_s, QString(), u"salt"_s};
        FixedClock fixed;
        set_clock(&fixed);
        Rng a = _local_rng(parts);
        Rng b = _local_rng(parts);
        QCOMPARE(a.next_u64(), b.next_u64()); // same parts, same instant
        const std::uint64_t before = _local_rng(parts).next_u64();
        // advance_s takes seconds, so 1e-6 moves the clock by one microsecond.
        fixed.advance_s(1e-6);
        QVERIFY(_local_rng(parts).next_u64() != before);
        set_clock(nullptr);
        // Real clock: identical parts still give different generators.
        QSet<std::uint64_t> firsts;
        // On the real clock, five generators made with identical parts must not all agree. The
        // one-microsecond sleep between them ensures the clock reading moves.
        for (int i = 0; i < 5; ++i) {
            Rng r = _local_rng(parts);
            firsts.insert(r.next_u64());
            QThread::usleep(1);
        }
        QVERIFY(firsts.size() > 1);
    }

    void rng_seed_is_sha256_prefix()
    {
        // The seed is the first 16 hex digits of SHA-256("a|b|<ns>").
        FixedClock fixed(123);
        set_clock(&fixed);
        Rng a = _local_rng({u"a"_s, u"b"_s});
        const QByteArray hex = QCryptographicHash::hash("a|b|123", QCryptographicHash::Sha256).toHex();
        Rng expected(hex.left(16).toULongLong(nullptr, 16));
        QCOMPARE(a.next_u64(), expected.next_u64());
    }

    void safe_text_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        // Rows show four rules. A placeholder surrounded by spaces, or a lone dash, gives the
        // fallback. The fallback is returned uncleaned, line break included. Runs of newlines,
        // spaces and tabs collapse to one space and the ends are trimmed. A placeholder counts
        // only as the whole value, so "없음 아님" stays as written.
        QTest::addRow("placeholder with spaces") << u"  브랜드무관 "_s << u"FB"_s << u"FB"_s;
        QTest::addRow("dash") << u"-"_s << u"FB"_s << u"FB"_s;
        QTest::addRow("none") << u"없음"_s << QString() << QString();
        QTest::addRow("empty") << QString() << u"F\nB"_s << u"F\nB"_s;
        QTest::addRow("inner breaks and spaces") << u" 찬바람\n\n약함  심함\t끝 "_s << u"FB"_s << u"찬바람 약함 심함 끝"_s;
        QTest::addRow("placeholder inside text") << u"없음 아님"_s << u"FB"_s << u"없음 아님"_s;
    }
    void safe_text()
    {
        QFETCH(QString, value);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        QCOMPARE(_local_safe_text(value, fallback), expected);
    }

    void pick_falls_back_unchanged()
    {
        Rng rng(1);
        const QString fb = u"첫 줄\n\n둘째 줄"_s;
        // An empty pool, or a pool of only blanks and placeholders, returns the fallback verbatim
        // with its line breaks. With no fallback, the result is an empty string.
        QCOMPARE(_local_pick(rng, {}, fb), fb);
        QCOMPARE(_local_pick(rng, {u"  "_s, u"미선택"_s, u"\n"_s, u"선택안함"_s}, fb), fb);
        QCOMPARE(_local_pick(rng, {u"  "_s}), QString());
    }

    void pick_flattens_and_skips_placeholders()
    {
        Rng rng(7);
        // Only the middle item is usable, so every one of the twenty picks is that item flattened:
        // "가\n\n나  다" becomes "가 나 다".
        const QStringList items = {u"없음"_s, u"가\n\n나  다"_s, u" "_s};
        for (int i = 0; i < 20; ++i)
            QCOMPARE(_local_pick(rng, items), u"가 나 다"_s);
        QSet<QString> seen;
        // Two hundred draws from three items must reach all three, which shows the pick is not
        // stuck on one index.
        for (int i = 0; i < 200; ++i)
            seen.insert(_local_pick(rng, {u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(seen.size(), 3);
    }

    void many()
    {
        Rng rng(3);
        // The pool holds one blank entry, so at most three items can be returned.
        const QStringList pool = {u"a"_s, u" "_s, u"b\n"_s, u"c"_s};
        // Asking for 10 yields the 3 usable items. They come back in random order, which is why
        // the list is sorted before comparing.
        QStringList all = _local_many(rng, pool, 10);
        QCOMPARE(all.size(), 3);
        QVERIFY(all.contains(u"b\n"_s)); // kept as it is, not cleaned
        all.sort();
        QCOMPARE(all, (QStringList{u"a"_s, u"b\n"_s, u"c"_s}));
        // A count of zero or a negative count returns an empty list rather than failing.
        QVERIFY(_local_many(rng, pool, 0).isEmpty());
        QVERIFY(_local_many(rng, pool, -2).isEmpty());
        const QStringList two = _local_many(rng, pool, 2);
        QCOMPARE(two.size(), 2);
        // A draw of two gives two different items, so items are drawn without repeats.
        QVERIFY(two.at(0) != two.at(1));
    }

    void section()
    {
        Rng rng(5);
        // A body that is only whitespace gives an empty section even when a heading is requested.
        // Otherwise the body is trimmed, and the flag decides whether a heading line comes first.
        QCOMPARE(_local_section(rng, {u"제목"_s}, u"  \n "_s, true), QString());
        QCOMPARE(_local_section(rng, {u"제목"_s}, u" 본문 "_s, true), u"제목\n본문"_s);
        QCOMPARE(_local_section(rng, {u"제목"_s}, u" 본문 "_s, false), u"본문"_s);
        // A heading pool of only placeholders falls back to a built-in heading instead of printing
        // the placeholder.
        QCOMPARE(_local_section(rng, {u"없음"_s}, u"본문"_s, true), u"현장 확인 내용\n본문"_s);
    }

    void contact_line_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("tail");
        // Blank company and phone values are shown as "미등록". The tail is what every contact line
        // must end with.
        QTest::addRow("empty") << QString() << u"  "_s << u" 업체명: 미등록 문의전화: 미등록"_s;
        QTest::addRow("filled") << u"젤바노"_s << u"010-1234-5678"_s << u" 업체명: 젤바노 문의전화: 010-1234-5678"_s;
    }
    void contact_line()
    {
        QFETCH(QString, company);
        QFETCH(QString, phone);
        QFETCH(QString, tail);
        Rng rng(11);
        QSet<QString> seen;
        for (int i = 0; i < 60; ++i) {
            // Odd iterations pass the generator and even ones pass null, so a line must still be
            // produced with no generator.
            const QString line = _local_contact_line(company, phone, i % 2 ? &rng : nullptr);
            QVERIFY2(!line.contains(u'\n'), qPrintable(line));
            QVERIFY2(line.endsWith(tail), qPrintable(line));
            seen.insert(line);
        }
        // Sixty calls yield exactly four distinct lines, each one of four lead sentences followed
        // by the same tail.
        QCOMPARE(seen.size(), 4);
        QVERIFY(seen.contains(u"현장마다 냉매 라인 상태와 냉방 상태이 달라서, 정확한 안내는 상태 확인 후 말씀드리는 방식으로 진행합니다."_s + tail));
    }

    void summary_is_one_line()
    {
        Rng rng(13);
        QSet<QString> seen;
        // Three hundred draws with fixed field values must always give one line with no unfilled
        // brace.
        for (int i = 0; i < 300; ++i) {
            const QString s = _local_summary_variant(rng, u"찬바람 약함"_s, u"가스충전 요청"_s, u"R410A"_s,
                                                     u"냉매 압력 점검"_s, u"1시간"_s, u"현장 확인 후"_s,
                                                     u"없음"_s, u"1층"_s, u"보통"_s, u"1인"_s);
            QVERIFY(!s.contains(u'\n'));
            QVERIFY(!s.contains(u'{'));
            seen.insert(s);
        }
        // Exactly seven distinct summaries appear, the same count the phrase-table test expects
        // for SUMMARY_VARIANTS.
        QCOMPARE(seen.size(), 7);
        // In one expected variant, the floor and access values are combined into the location
        // item, all on one line.
        QVERIFY(seen.contains(u"체크 포인트 증상 - 찬바람 약함 요청 - 가스충전 요청 위치 - 실외기 1층, 접근성 보통 작업 - 냉매 압력 점검 사후 안내 - 없음"_s));
    }

    void style_plan_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("story");
        QTest::addColumn<bool>("compare");
        // Columns are heading, story and compare. An empty or unlisted style gets heading and
        // story without compare, the same plan as 문제해결형 and 광고형.
        QTest::addRow("FAQ") << u"FAQ형"_s << true << false << false;
        QTest::addRow("column") << u"칼럼형"_s << true << false << false;
        QTest::addRow("guide") << u"가이드형"_s << true << false << false;
        QTest::addRow("seo") << u"SEO정보형"_s << true << false << false;
        QTest::addRow("info") << u"정보형"_s << true << false << false;
        QTest::addRow("case") << u"사례형"_s << false << true << false;
        QTest::addRow("review") << u"후기형"_s << false << true << false;
        QTest::addRow("compare") << u"비교설명형"_s << true << false << true;
        QTest::addRow("problem") << u"문제해결형"_s << true << true << false;
        QTest::addRow("ad") << u"광고형"_s << true << true << false;
        QTest::addRow("empty") << QString() << true << true << false;
    }
    void style_plan()
    {
        QFETCH(QString, style);
        QFETCH(bool, heading);
        QFETCH(bool, story);
        QFETCH(bool, compare);
        // Braces around the expected struct keep its commas from splitting the QCOMPARE macro
        // arguments.
        QCOMPARE(_local_style_plan(style), (LocalStylePlan{heading, story, compare}));
    }

    void length_profile_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("level");
        // 짧게, 중간 and 길게 map to 0, 1 and 2. Anything else, including empty text or a near spelling
        // such as "아주 짧게", gets the longest level, 2.
        QTest::addRow("short") << u"짧게"_s << 0;
        QTest::addRow("medium") << u"중간"_s << 1;
        QTest::addRow("long") << u"길게"_s << 2;
        QTest::addRow("empty") << QString() << 2;
        QTest::addRow("other") << u"아주 짧게"_s << 2;
    }
    void length_profile()
    {
        QFETCH(QString, length);
        QFETCH(int, level);
        QCOMPARE(_length_profile(length), level);
    }

    void fill_is_one_pass()
    {
        const QHash<QString, QString> v = {{u"a"_s, u"{b}"_s}, {u"b"_s, u"B"_s}};
        // Substitution makes a single pass. {a} becomes the text "{b}", which is not filled again.
        // The unknown {c}, {-} and the lone trailing brace are all left unchanged.
        QCOMPARE(fill_placeholders(u"{a}-{b}-{c}-{-}{"_s, v), u"{b}-B-{c}-{-}{"_s);
    }
};

QTEST_GUILESS_MAIN(TestLocalToolkit)
#include "test_local_toolkit.moc"
