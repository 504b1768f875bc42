/*
 * Tests how RecentPosts judges whether new text retells what it has stored. body_staleness weighs
 * repeated sentences and, within the same area, repeated figures. retold_runs counts sentence
 * frames told again with a word, a place or the numbers changed. title_staleness compares titles
 * with a given set of words set aside. Each test builds a fresh RecentPosts, stores text with
 * add_post, add_place or add_title, and checks the count that a query returns.
 */
#include "quality/recent_posts.h"

#include <QtTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

class TestRecentPosts : public QObject {
    Q_OBJECT

private slots:
    void body_staleness_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("stale");

        // Told before, in 수원: "저압 6.1", 15층, 0.75kg, 14도.
        QTest::newRow("nothing told") << u"전혀 다른 이야기를 길게 적은 문장입니다."_s << u"수원"_s << 0;
        // The stored sentence with another pressure still counts once, even in another region.
        QTest::newRow("same sentence, other numbers")
            << u"게이지를 물리니 운전 중 저압은 7.3kgf/cm²였습니다."_s << u"서귀포"_s << 1;
        QTest::newRow("blanks do not hide a sentence")
            << u"게이지를  물리니 운전 중\t저압은 6.1kgf/cm²였습니다."_s << u"서귀포"_s << 1;
        QTest::newRow("one shared figure in the same area is chance")
            << u"건물은 15층이고 오래된 아파트였습니다."_s << u"수원"_s << 0;
        // Two figures shared in the stored post's region count 2; one alone counts nothing, and in
        // another region neither counts.
        QTest::newRow("two shared figures in the same area retell the job")
            << u"건물은 15층이고, 명판 용량은 0.75kg입니다."_s << u"수원"_s << 2;
        QTest::newRow("the same figures elsewhere are another job")
            << u"건물은 15층이고, 명판 용량은 0.75kg입니다."_s << u"서귀포"_s << 0;
        // 14°C matches the stored 14도, so together with 15층 two figures are shared.
        QTest::newRow("temperatures in either notation")
            << u"바람은 14°C, 건물은 15층이었습니다."_s << u"수원"_s << 2;
        // The contact block matches the stored one word for word yet adds nothing.
        QTest::newRow("the contact block is everyone's")
            << u"새 문장입니다, 아주 새로운 문장.\n\n업체명: 좋은냉동\n연락처: 010-1234-5678 문의 바랍니다."_s
            << u"수원"_s << 0;
    }

    void body_staleness()
    {
        QFETCH(QString, body);
        QFETCH(QString, region);
        QFETCH(int, stale);
        RecentPosts told;
        told.add_post(u"게이지를 물리니 운전 중 저압은 6.1kgf/cm²였습니다. 15층 옥상에 실외기가 있었고, "
                      u"바람은 14도까지 내려갔습니다. 명판 용량 0.75kg을 채웠습니다.\n\n"
                      u"업체명: 좋은냉동\n연락처: 010-1234-5678 문의 바랍니다."_s,
                      u"수원"_s);
        QCOMPARE(told.body_staleness(body, region), stale);
    }

    // A sentence frame told again with one word swapped, or in another place with other
    // numbers, retells the earlier sentence; a run shorter than six words does not.
    void retold_runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stale");
        QTest::newRow("another sentence") << u"실외기 주변이 넓어서 장비를 펼쳐 두기 좋았습니다."_s << 0;
        QTest::newRow("one bracket word swapped")
            << u"권선동 아파트 옥상 계단을 올라가 보니 실외기가 물탱크 옆에 놓여 있었습니다."_s << 1;
        QTest::newRow("other numbers, other place")
            << u"백석동 아파트 12층 건물 옥상으로 올라가 보니 실외기가 난간 쪽에 있었습니다."_s << 1;
        QTest::newRow("a common five-word phrase only")
            << u"장비를 챙겨 옥상으로 올라가 보니 바람이 세게 불었습니다."_s << 0;
        QTest::newRow("two sentences, one retold")
            << u"처음 보는 문장입니다. 15층 건물 옥상으로 올라가 보니 실외기가 한쪽 구석에 자리 잡고 있었습니다."_s << 1;
    }

    void retold_runs()
    {
        QFETCH(QString, text);
        QFETCH(int, stale);
        RecentPosts told;
        told.add_place(u"경기도 수원시 권선동"_s);
        told.add_place(u"경기도 고양시 일산동구 백석동"_s);
        told.add_post(u"권선동 아파트 옥상 계단을 올라가 보니 실외기가 난간 쪽에 놓여 있었습니다. "
                      u"7층 건물 옥상으로 올라가 보니 실외기가 난간 쪽에 자리 잡고 있었습니다."_s,
                      u"경기도 수원시 권선동"_s);
        QCOMPARE(told.retold_runs(text), stale);
    }

    void a_stored_body_without_place_counts_sentences_only()
    {
        RecentPosts told;
        told.add_post(u"건물은 15층이고, 명판 용량은 0.75kg입니다."_s, QString());
        // With no stored place, an identical sentence still counts 1, but shared figures count
        // nothing.
        QCOMPARE(told.body_staleness(u"건물은 15층이고, 명판 용량은 0.75kg입니다."_s, u"수원"_s), 1);
        QCOMPARE(told.body_staleness(u"높은 건물 15층, 명판 0.75kg."_s, u"수원"_s), 0);
    }

    void title_staleness_skips_place_and_keyword()
    {
        RecentPosts told;
        told.add_title(u"수원 에어컨 가스충전, 새던 자리 고치고 진공까지"_s);
        const QSet<QString> skip = {u"서귀포"_s, u"수원"_s, u"에어컨"_s, u"가스충전"_s};
        // With the place and keyword words set aside, the two titles share the rest and score 3;
        // the next title shares only set-aside words and scores 0.
        QCOMPARE(told.title_staleness(u"서귀포 에어컨 가스충전, 새던 자리 고치고 진공까지"_s, skip), 3);
        QCOMPARE(told.title_staleness(u"서귀포 에어컨 가스충전 현장, 저압부터 쟀습니다"_s, skip), 0);
        // A RecentPosts holding only a title is no longer empty.
        QVERIFY(!told.empty());
        QVERIFY(RecentPosts().empty());
    }
};

QTEST_GUILESS_MAIN(TestRecentPosts)
#include "test_recent_posts.moc"
