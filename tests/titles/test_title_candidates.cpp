// Title candidates and the style dispatch, on the worked example content and odd inputs.

#include "common/text.h"
#include "content/region_names.h"
#include "content/vocab.h"
#include "titles/title_candidates.h"
#include "titles/title_dispatch.h"
#include "titles/title_rules.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace brevanta;

namespace {

// The eight content fields in the order the title functions take them: region, job, brand, typ,
// envv, symptom, request, work.
struct Content {
    QString region, job, brand, typ, envv, symptom, request, work;
};

// Worked example content shared by most tests: a three-part region, a two-word job and every other
// field filled.
Content example()
{
    return {u"경기도 수원시 권선동"_s, u"에어컨 가스충전"_s, u"삼성"_s, u"벽걸이 에어컨"_s,
            u"아파트"_s,             u"찬바람 약함"_s,     u"가스충전 요청"_s, u"냉매 압력 점검"_s};
}

// These wrappers pass the Content fields in their fixed order; the salt defaults to empty.
QStringList search(const Content &c, const QString &salt = QString())
{
    return _search_title_candidates(c.region, c.job, c.brand, c.typ, c.envv, c.symptom, c.request, c.work, salt);
}

QString impact(const QString &style, const Content &c, const QString &salt = QString())
{
    return _build_impact_title(style, c.region, c.job, c.brand, c.typ, c.envv, c.symptom, c.request, c.work, salt);
}

QStringList diverse(const QString &style, const Content &c, const QString &salt = QString())
{
    return _build_diverse_title_candidates(style, c.region, c.job, c.brand, c.typ, c.envv, c.symptom, c.request,
                                           c.work, salt);
}

} // namespace

// Each *_data slot supplies rows to the test slot of the same name.
class TestTitleCandidates final : public QObject {
    Q_OBJECT
private slots:
    void example_shorthand();
    void example_fronts();
    void example_preset_candidates();
    void example_search_candidates();
    void example_short_search_ranking();
    void joiners_data();
    void joiners();
    void fronts_without_local_or_region_data();
    void fronts_without_local_or_region();
    void pick_fallbacks_when_nothing_fits();
    void impact_title_examples_data();
    void impact_title_examples();
    void impact_title_limits_data();
    void impact_title_limits();
    void diverse_candidates();
    void diverse_candidates_sparse_content();
    void salts_are_deterministic();
    void odd_inputs_data();
    void odd_inputs();
};

// Pins the shorthand fields for the example, including a joined and a spaced form of the city and
// local part.
void TestTitleCandidates::example_shorthand()
{
    const Content c = example();
    const TitleShorthand s =
        title_shorthand(c.region, c.job, c.brand, c.typ, c.envv, c.symptom, c.request, c.work, QString());
    QCOMPARE(s.C, u"수원"_s);
    QCOMPARE(s.C2, u"수원시"_s);
    QCOMPARE(s.C0, u"수원시"_s);
    QCOMPARE(s.L, u"권선동"_s);
    QCOMPARE(s.F1, u"수원권선동에어컨가스충전"_s);
    QCOMPARE(s.P0, u"수원 권선동"_s);
    QCOMPARE(s.P1, u"수원권선동"_s);
}

// The order is checked as well as the contents: spaced, joined and shortened-job forms come first
// for 수원, then for 수원시, and the bare job comes last.
void TestTitleCandidates::example_fronts()
{
    const QStringList expected = {
        u"수원 권선동 에어컨가스충전"_s,   u"수원권선동에어컨가스충전"_s,   u"수원 권선동 가스충전"_s,
        u"수원 에어컨가스충전"_s,          u"권선동 에어컨가스충전"_s,      u"수원시 권선동 에어컨가스충전"_s,
        u"수원시권선동에어컨가스충전"_s,   u"수원시 권선동 가스충전"_s,     u"수원시 에어컨가스충전"_s,
        u"에어컨가스충전"_s};
    QCOMPARE(_title_front_variants(u"경기도 수원시 권선동"_s, u"에어컨 가스충전"_s), expected);
}

// Six candidates: the same three forms, first with 수원 and then with 수원시.
void TestTitleCandidates::example_preset_candidates()
{
    const Content c = example();
    const QStringList expected = {
        u"수원 권선동 에어컨가스충전 벽걸이에어컨 찬바람약함"_s, u"수원 권선동 가스충전 가스충전"_s,
        u"수원 권선동 삼성 냉매 상태 먼저 확인!"_s,             u"수원시 권선동 에어컨가스충전 벽걸이에어컨 찬바람약함"_s,
        u"수원시 권선동 가스충전 가스충전"_s,                   u"수원시 권선동 삼성 냉매 상태 먼저 확인!"_s};
    QCOMPARE(_region_preset_title_candidates(c.region, c.job, c.brand, c.typ, c.symptom, c.request, c.work),
             expected);
}

// 31 candidates for the example, with no duplicates; the first one is 36 code points long.
void TestTitleCandidates::example_search_candidates()
{
    const QStringList got = search(example());
    QCOMPARE(got.size(), 31);
    QCOMPARE(got.at(0), u"수원 권선동 에어컨가스충전 수원권선동 삼성 벽걸이에어컨 찬바람약함"_s);
    QCOMPARE(cp_len(got.at(0)), 36);
    QCOMPARE(got.at(1), u"수원권선동에어컨가스충전 수원 권선동 벽걸이 가스충전"_s);
    QCOMPARE(got.size(), QSet<QString>(got.cbegin(), got.cend()).size());
}

void TestTitleCandidates::example_short_search_ranking()
{
    // With max_len 38 the two best candidates score 7.2; the 31-character one ranks first.
    QStringList best;
    // Scores are in tenths, so 72 means 7.2; the loop keeps every candidate that ties for the
    // highest score.
    int top = 0;
    for (const QString &c : search(example())) {
        const int score = short_search_score_tenths(c, 38);
        if (score > top) {
            top = score;
            best.clear();
        }
        if (score == top)
            best.append(c);
    }
    QCOMPARE(top, 72);
    QCOMPARE(best.size(), 2);
    QVERIFY(best.contains(u"수원권선동에어컨가스충전 삼성 냉방약함 압력부터 정확하게!"_s));
    QCOMPARE(cp_len(u"수원권선동에어컨가스충전 삼성 냉방약함 압력부터 정확하게!"_s), 31);
    best.removeAll(u"수원권선동에어컨가스충전 삼성 냉방약함 압력부터 정확하게!"_s);
    // The other top candidate is 35 code points long, so among equal scores the shorter one is the
    // one that ranks first.
    QCOMPARE(cp_len(best.first()), 35);
    const Content c = example();
    const QString pick = _pick_short_search_title(c.region, c.job, c.brand, c.typ, c.envv, c.symptom, c.request, c.work);
    // The pick must fit within 38 code points and must be one of the search candidates.
    QVERIFY(cp_len(pick) <= 38);
    QVERIFY(search(c).contains(pick));
}

void TestTitleCandidates::joiners_data()
{
    QTest::addColumn<QString>("joiner");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("expected");
    QTest::addRow("title: blanks before , and ?") << u"title"_s << QStringList{u" 수원 "_s, u""_s, u"약함 ,"_s, u"점검 ?"_s}
                                                  << u"수원 약함, 점검?"_s;
    // 69 syllables, a blank and ",나" come to 71 characters once the blank before the comma is
    // dropped; the cut at 70 leaves a trailing comma, which is then stripped.
    QTest::addRow("title: cut at 70 and end stripped")
        << u"title"_s << QStringList{QString(u"가"_s).repeated(69), u",나"_s} << QString(u"가"_s).repeated(69);
    QTest::addRow("title: inner runs squeezed") << u"title"_s << QStringList{u"냉매  상태\t\t확인"_s} << u"냉매 상태 확인"_s;
    QTest::addRow("search: whitespace before comma removed")
        << u"search"_s << QStringList{u"수원"_s, u"약함\t,"_s, u"점검"_s} << u"수원 약함, 점검"_s;
    // Unlike the title joiner, the search joiner keeps all 80 characters.
    QTest::addRow("search: no cut") << u"search"_s << QStringList{QString(u"가"_s).repeated(80)}
                                    << QString(u"가"_s).repeated(80);
    QTest::addRow("search: commas stripped at ends") << u"search"_s << QStringList{u","_s, u"수원"_s, u"약함,"_s}
                                                     << u"수원 약함"_s;
    QTest::addRow("hook: commas stripped, no cut") << u"hook"_s << QStringList{u", 수원"_s, u"확인!,"_s}
                                                   << u"수원 확인!"_s;
    // Blank and empty parts join to an empty string.
    QTest::addRow("all empty") << u"title"_s << QStringList{u" "_s, QString()} << QString();
}

void TestTitleCandidates::joiners()
{
    QFETCH(QString, joiner);
    QFETCH(QStringList, parts);
    QFETCH(QString, expected);
    // Any joiner name other than title or search uses hook_join.
    const QString got = joiner == u"title"_s ? title_join(parts)
                        : joiner == u"search"_s ? search_join(parts)
                                                : hook_join(parts);
    QCOMPARE(got, expected);
}

void TestTitleCandidates::fronts_without_local_or_region_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QStringList>("expected");
    // With no local part there are seven variants instead of ten; an empty region leaves only the
    // bare job.
    QTest::addRow("no local part") << u"경기도 오산시"_s
                                   << QStringList{u"오산 에어컨가스충전"_s, u"오산에어컨가스충전"_s, u"오산 가스충전"_s,
                                                  u"오산시 에어컨가스충전"_s, u"오산시에어컨가스충전"_s,
                                                  u"오산시 가스충전"_s, u"에어컨가스충전"_s};
    QTest::addRow("empty region") << QString() << QStringList{u"에어컨가스충전"_s};
}

void TestTitleCandidates::fronts_without_local_or_region()
{
    QFETCH(QString, region);
    QFETCH(QStringList, expected);
    QCOMPARE(_title_front_variants(region, u"에어컨 가스충전"_s), expected);
    const QStringList places = _place_variants(region);
    // Even with empty envv, symptom, request and work, no search candidate may be empty.
    for (const QString &c : search({region, u"에어컨 가스충전"_s, u"LG"_s, u"스탠드 에어컨"_s, QString(), QString(),
                                    QString(), QString()}))
        QVERIFY2(!c.isEmpty(), qPrintable(c));
    if (region.isEmpty())
        QVERIFY(places.isEmpty());
}

void TestTitleCandidates::pick_fallbacks_when_nothing_fits()
{
    const Content c = example();
    // A limit of 10 is too small for any candidate, yet the pick must still be non-empty and fit
    // within 10.
    const QString short_pick =
        _pick_short_search_title(c.region, c.job, c.brand, c.typ, c.envv, c.symptom, c.request, c.work, 10);
    QVERIFY(cp_len(short_pick) <= 10);
    QVERIFY(!short_pick.isEmpty());
    const QString hook_pick = _pick_hook_title(c.region, c.job, c.brand, c.typ, c.envv, c.symptom, c.request, c.work, 10);
    // No hook candidate fits in 10: the first candidate (Fa, L, B, T, H) cut to 10.
    QCOMPARE(hook_pick, u"수원권선동에어컨가스충"_s.left(10));
}

void TestTitleCandidates::impact_title_examples_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("expected");
    // One row per style for the example; unknown and empty style names produce the same output as
    // 기본형.
    QTest::addRow("지역키워드형") << u"지역키워드형"_s << u"수원권선동에어컨가스충전 권선동 아파트 삼성 벽걸이에어컨 찬바람약함"_s;
    QTest::addRow("질문형") << u"질문형"_s << u"수원권선동에어컨가스충전 벽걸이에어컨 가스충전필요할까?"_s;
    QTest::addRow("지역+질문형") << u"지역+질문형"_s << u"수원 권선동 가스충전필요할까? 가스충전"_s;
    QTest::addRow("임팩트형") << u"임팩트형"_s << u"수원권선동에어컨가스충전 찬바람약함? 삼성 벽걸이에어컨 정확하게"_s;
    QTest::addRow("브랜드강조형") << u"브랜드강조형"_s << u"수원권선동에어컨가스충전 삼성 벽걸이에어컨 찬바람약함, 가스충전"_s;
    QTest::addRow("브랜드+증상형") << u"브랜드+증상형"_s << u"수원권선동에어컨가스충전 삼성 찬바람약함, 가스충전"_s;
    QTest::addRow("기본형") << u"기본형"_s << u"[경기도 수원시 권선동] 삼성 벽걸이 에어컨 에어컨 가스충전 찬바람약함 가스충전"_s;
    QTest::addRow("unknown style builds the default form")
        << u"없는형식"_s << u"[경기도 수원시 권선동] 삼성 벽걸이 에어컨 에어컨 가스충전 찬바람약함 가스충전"_s;
    QTest::addRow("empty style builds the default form")
        << QString() << u"[경기도 수원시 권선동] 삼성 벽걸이 에어컨 에어컨 가스충전 찬바람약함 가스충전"_s;
}

void TestTitleCandidates::impact_title_examples()
{
    QFETCH(QString, style);
    QFETCH(QString, expected);
    QCOMPARE(impact(style, example()), expected);
}

void TestTitleCandidates::impact_title_limits_data()
{
    QTest::addColumn<QString>("salt");
    // The empty salt is included, so the checks also cover the default.
    for (const char *salt : {"", "a", "b7", "diversity-3"})
        QTest::addRow("salt '%s'", salt) << QString::fromLatin1(salt);
}

void TestTitleCandidates::impact_title_limits()
{
    QFETCH(QString, salt);
    Content c = example();
    // Three contents: the example, a longer but realistic one, and oversized repeated text with
    // empty fields, which tests the length cap.
    const QList<Content> contents = {
        c,
        {u"서울특별시 강남구 역삼동"_s, u"시스템에어컨 냉매충전"_s, u"LG"_s, u"천장형 시스템에어컨"_s, u"사무실"_s,
         u"냉매 누설 의심"_s, u"매니폴드 게이지 압력 확인 요청"_s, u"실외기 밸브 점검"_s},
        {QString(u"아주긴지역이름 "_s).repeated(20), QString(u"긴작업"_s).repeated(30), u"캐리어"_s, QString(),
         QString(), QString(u"증상"_s).repeated(40), QString(), QString()},
    };
    for (const Content &x : contents) {
        for (const QString &style : TITLE_STYLES) {
            const QString t = impact(style, x, salt);
            QVERIFY2(!t.isEmpty(), qPrintable(style));
            QVERIFY2(cp_len(t) <= 70, qPrintable(style + u": "_s + t));
            // A second call with the same input and salt must give the same title.
            QCOMPARE(impact(style, x, salt), t); // pure
        }
        // The 검색형짧은형 style has a tighter cap of 55 code points.
        QVERIFY(cp_len(impact(u"검색형짧은형"_s, x, salt)) <= 55);
    }
}

void TestTitleCandidates::diverse_candidates()
{
    const Content c = example();
    // The chosen style's title leads and appears once; the list holds at most 32 unique titles,
    // each 1 to 70 code points long.
    const QStringList got = diverse(u"질문형"_s, c);
    QCOMPARE(got.first(), impact(u"질문형"_s, c));
    QCOMPARE(got.count(got.first()), 1);
    QVERIFY(got.size() <= 32);
    QCOMPARE(got.size(), QSet<QString>(got.cbegin(), got.cend()).size());
    for (const QString &style : TITLE_STYLES) {
        if (style == u"기본형"_s)
            continue; // only listed when chosen
        QVERIFY2(got.contains(impact(style, c)), qPrintable(style));
    }
    for (const QString &t : got)
        QVERIFY(!t.isEmpty() && cp_len(t) <= 70);
    // The chosen style's own title always leads.
    const QStringList basic = diverse(u"기본형"_s, c);
    QCOMPARE(basic.first(), impact(u"기본형"_s, c));
}

void TestTitleCandidates::diverse_candidates_sparse_content()
{
    // Only the region is filled, so the job, symptom and work fall back to default keywords.
    const Content sparse = {u"경기도 수원시 권선동"_s, QString(), QString(), QString(), QString(), QString(),
                            QString(), QString()};
    const QStringList got = diverse(u"다양성강화형"_s, sparse);
    QVERIFY(!got.isEmpty());
    // Fallbacks: service keyword 에어컨가스충전, symptom 냉방점검, work 에어컨가스충전.
    QVERIFY(got.contains(u"수원시 권선동 냉방점검, 에어컨가스충전"_s));
    // Fully empty content with another style still yields at least one candidate.
    QVERIFY(!diverse(u"후킹형"_s, Content{}).isEmpty());
}

void TestTitleCandidates::salts_are_deterministic()
{
    const Content c = example();
    QSet<QString> picks;
    // Each salt must give the same list twice, and across 12 salts the leading pick must change at
    // least once.
    for (int i = 0; i < 12; ++i) {
        const QString salt = u"salt%1"_s.arg(i);
        const QStringList a = diverse(u"다양성강화형"_s, c, salt);
        QCOMPARE(diverse(u"다양성강화형"_s, c, salt), a);
        picks.insert(a.first());
    }
    QVERIFY2(picks.size() > 1, "different salts should change the pick");
}

void TestTitleCandidates::odd_inputs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString();
    QTest::addRow("emoji") << u"😀🔥💨 가스 🇰🇷"_s;
    QTest::addRow("mixed scripts") << u"Москва 東京 강남구 역삼동 ñ"_s;
    QTest::addRow("brackets and separators") << u"[[경기도]] → | = 수원시 ,,, ?"_s;
    QTest::addRow("long") << QString(u"경기도 수원시 냉매 가스 "_s).repeated(600);
}

void TestTitleCandidates::odd_inputs()
{
    QFETCH(QString, text);
    // The same odd text fills all eight fields, and its first 20 characters serve as the salt.
    const Content odd = {text, text, text, text, text, text, text, text};
    for (const QString &style : TITLE_STYLES)
        QVERIFY(cp_len(impact(style, odd, text.left(20))) <= 70);
    // The text is also passed as the style name, which exercises style names that match no known
    // style.
    const QStringList got = diverse(text, odd, text.left(20));
    QVERIFY(!got.isEmpty() && got.size() <= 32);
    const QStringList fronts = _title_front_variants(text, text, text);
    // Even odd input gives between 1 and 10 front variants.
    QVERIFY(!fronts.isEmpty() && fronts.size() <= 10);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTitleCandidates)
#include "test_title_candidates.moc"
