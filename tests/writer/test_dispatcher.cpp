// The generation dispatcher: attempts, acceptance, best-pair fallback, region prefix,
// errors of the OpenAI path and the attempt salts.

#include "common/errors.h"
#include "common/random.h"
#include "quality/body_forms.h"
#include "quality/penalties.h"
#include "titles/title_rules.h"
#include "writer/dispatcher.h"
#include "writer_test_support.h"

#include <QRegularExpression>
#include <QTest>

using namespace brevanta;
using namespace brevanta::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A stand-in for the OpenAI writer that replays scripted pairs and records the salts.
struct ScriptedWriter {
    // The call number is the count of salts so far, and replies are replayed in turn through n %
    // size; a single reply therefore serves every attempt.
    QList<TitleBody> replies;
    // The call number that throws; -1 matches no call, so nothing throws.
    int fail_at = -1;
    // Each call's salt is appended before any throw, so the failing call is counted too.
    QStringList salts;

    OpenAiTextWriter fn()
    {
        // The lambda captures this, so the ScriptedWriter must outlive every copy of the function.
        return [this](const ContentArgs &, const QStringList &, const QStringList &, const QStringList &,
                      const QString &salt) {
            const int n = int(salts.size());
            salts.append(salt);
            if (n == fail_at)
                throw UserError(u"OpenAI 글 생성 실패: 시험 오류"_s);
            return replies.at(n % replies.size());
        };
    }
};

const QString REGION = u"경기도 수원시 권선동"_s;
const QString BODY_A = u"수원 권선동 현장에서 찬바람이 약하다는 문의가 있었습니다. 실외기와 배관 상태를 먼저 확인했습니다.\n\n작업 후 시운전으로 냉방 상태를 다시 봤습니다."_s;
const QString BODY_B = u"오늘은 완전히 다른 이야기로 시작합니다. 상가 천장형 장비의 배수 문제를 살펴본 기록입니다.\n\n마무리 점검까지 차분히 진행했습니다."_s;

} // namespace

class TestDispatcher final : public QObject {
    Q_OBJECT

private slots:
    // Puts the clock back after each test, since the last test installs a FixedClock that lives on
    // its stack.
    void cleanup() { set_clock(nullptr); }

    void first_attempt_accepted_without_recent_data()
    {
        // Brace initialisation fills only replies, leaving fail_at at -1.
        ScriptedWriter w{{{u"수원 에어컨가스충전 후기"_s, BODY_A}}};
        const OpenAiTextWriter fn = w.fn();
        // With no recent titles, openings or bodies the first pair passes, so the writer is called
        // once.
        const TitleBody out = gen_title_body_with(true, &fn, sample_args(), {}, {}, {}, u"caller"_s);
        QCOMPARE(w.salts.size(), 1);
        QCOMPARE(out.body, BODY_A);
        QCOMPARE(out.title, u"수원 에어컨가스충전 후기"_s);
    }

    void attempt_salts()
    {
        ScriptedWriter w{{{u"수원 에어컨가스충전 후기"_s, BODY_A}}};
        const OpenAiTextWriter fn = w.fn();
        const QStringList recent = {u"수원 에어컨가스충전 후기"_s};
        // A recent title equal to the reply makes every attempt fail the check, so all three
        // attempts run.
        gen_title_body_with(true, &fn, sample_args(), recent, {}, {}, QString());
        QCOMPARE(w.salts.size(), 3);
        // Expected salt: the prefix, then "a" with the attempt number, then 1 to 5 digits, then a
        // number from 100 to 999. An empty caller salt gives "auto" as the prefix.
        static const QRegularExpression shape(u"^auto\\|a(\\d)\\|(\\d{1,5})\\|([1-9]\\d\\d)$"_s);
        for (int n = 0; n < 3; ++n) {
            const auto m = shape.match(w.salts.at(n));
            QVERIFY2(m.hasMatch(), qPrintable(w.salts.at(n)));
            QCOMPARE(m.captured(1).toInt(), n);
        }
        w.salts.clear();
        gen_title_body_with(true, &fn, sample_args(), recent, {}, {}, u"abc-1"_s);
        // A caller salt takes the place of "auto" as the prefix.
        QVERIFY(w.salts.first().startsWith(u"abc-1|a0|"_s));
    }

    void rejected_attempts_return_the_least_repetitive()
    {
        // All three titles repeat the recent one; the second body is the least similar.
        const QString recent_title = u"수원 에어컨가스충전 후기"_s;
        // BODY_A matches the recent body, so BODY_B has the lowest penalty among the three
        // rejected pairs.
        ScriptedWriter w{{{recent_title, BODY_A}, {recent_title, BODY_B}, {recent_title, BODY_A}}};
        const OpenAiTextWriter fn = w.fn();
        const TitleBody out = gen_title_body_with(true, &fn, sample_args(), {recent_title}, {}, {BODY_A}, u"s"_s);
        QCOMPARE(w.salts.size(), 3);
        QCOMPARE(out.body, BODY_B);

        // Equal penalties: the earliest attempt wins.
        ScriptedWriter same{{{recent_title, BODY_A}, {recent_title, BODY_A + u" "_s}, {recent_title, BODY_A}}};
        const OpenAiTextWriter fn2 = same.fn();
        QCOMPARE(gen_title_body_with(true, &fn2, sample_args(), {recent_title}, {}, {}, u"s"_s).body, BODY_A);
    }

    void title_gets_the_region_prefix()
    {
        ScriptedWriter w{{{u"에어컨 가스충전 현장 이야기"_s, BODY_A}}};
        const OpenAiTextWriter fn = w.fn();
        const TitleBody out = gen_title_body_with(true, &fn, sample_args(), {}, {}, {}, u"s"_s);
        // Forcing the prefix again changes nothing, so the dispatcher already added it. The
        // writer's wording survives as the title's end.
        QCOMPARE(_force_title_region_prefix(out.title, REGION), out.title);
        QVERIFY(out.title.endsWith(u"에어컨 가스충전 현장 이야기"_s));
        QVERIFY(out.title != u"에어컨 가스충전 현장 이야기"_s);
    }

    void openai_errors_end_the_call()
    {
        try {
            // With OpenAI on and no writer, the call fails before any attempt.
            gen_title_body_with(true, nullptr, sample_args(), {}, {}, {}, u"s"_s);
            QFAIL("no error");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"OpenAI 사용이 켜져 있지만 클라이언트를 만들 수 없습니다."_s);
        }
        // A failure in the third attempt raises although two pairs were made.
        const QString t = u"수원 에어컨가스충전 후기"_s;
        // fail_at 2 makes the third call throw; the two pairs already made are not returned.
        ScriptedWriter w{{{t, BODY_A}}, 2};
        const OpenAiTextWriter fn = w.fn();
        try {
            gen_title_body_with(true, &fn, sample_args(), {t}, {}, {}, u"s"_s);
            QFAIL("no error");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), u"OpenAI 글 생성 실패: 시험 오류"_s);
        }
        // Three salts, because the failing call records its salt before it throws.
        QCOMPARE(w.salts.size(), 3);
    }

    // An OpenAI post that contradicts its options (the window's defaults: R-410A, one worker,
    // easy access, an apartment) loses to one that does not, even when it is fresh enough.
    void contradicting_candidates_lose_data()
    {
        // Columns: the scripted bodies, how many attempts run, and the index of the body returned.
        QTest::addColumn<QStringList>("bodies");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("chosen");
        const QString other_gas = u"R-22 냉매를 보충했습니다. 배관 상태를 먼저 확인했습니다."_s;
        const QString two_breaks = u"R-22 냉매를 넣었고 사다리를 펴고 올라갔습니다. 사장님께 설명드렸습니다."_s;
        // The R-22 body contradicts the default refrigerant, so a second attempt runs and its
        // clean body is accepted.
        QTest::addRow("a clean second attempt wins") << QStringList{other_gas, BODY_A} << 2 << 1;
        QTest::addRow("clean first attempt is kept") << QStringList{BODY_A, other_gas} << 1 << 0;
        // two_breaks contradicts twice (another refrigerant and a ladder against easy access), and
        // other_gas once. After all three fail, index 1 wins.
        QTest::addRow("all break: the fewest breaks win") << QStringList{two_breaks, other_gas, two_breaks} << 3
                                                          << 1;
    }
    void contradicting_candidates_lose()
    {
        QFETCH(QStringList, bodies);
        QFETCH(int, attempts);
        QFETCH(int, chosen);
        ScriptedWriter w;
        for (int i = 0; i < bodies.size(); ++i)
            w.replies.append({u"수원 에어컨가스충전 현장 기록 %1"_s.arg(i), bodies.at(i)});
        const OpenAiTextWriter fn = w.fn();
        const TitleBody out = gen_title_body_with(true, &fn, sample_args(), {}, {}, {}, u"s"_s);
        QCOMPARE(int(w.salts.size()), attempts);
        QCOMPARE(out.body, bodies.at(chosen));
    }

    void local_path_differs_between_calls()
    {
        const ContentArgs a = sample_args(u"광고형"_s, u"길게"_s);
        // The local path with the same salt still gives two different bodies on successive calls.
        const TitleBody one = gen_title_body_with(false, nullptr, a, {}, {}, {}, u"same"_s);
        const TitleBody two = gen_title_body_with(false, nullptr, a, {}, {}, {}, u"same"_s);
        QVERIFY(one.body != two.body);
        QCOMPARE(_force_title_region_prefix(one.title, REGION), one.title);
    }

    void repetition_check_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("passes");
        const QString t = u"수원 에어컨가스충전 찬바람 약함 원인 확인 사례"_s;
        // Thirty distinct titles, none close to t.
        QStringList old_history;
        for (int i = 0; i < 30; ++i)
            old_history.append(u"권선동 냉매 점검 기록 %1번째 방문"_s.arg(i));
        QTest::addRow("nothing remembered") << t << QStringList{} << true;
        QTest::addRow("same title just before") << t << QStringList{t} << false;
        // Far back in the history: beyond the 20 of the penalty, still a reuse.
        QTest::addRow("same title deep in the history") << t << (old_history + QStringList{t}) << false;
        QTest::addRow("different titles") << t << old_history << true;
    }

    void repetition_check()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, titles);
        QFETCH(bool, passes);
        const TitleBody candidate{title, BODY_A};
        // RecentLists holds titles, then openings, then body signatures.
        QCOMPARE(check_against_recent(candidate, RecentLists{titles, {}, {}}).passes, passes);
        // A body repeated right before never passes.
        QVERIFY(!check_against_recent(candidate, RecentLists{{}, {}, {_extract_body_signature(BODY_A)}}).passes);
    }

    // One prepared set shared by many candidates gives what the separate checks give each.
    void verdict_matches_the_separate_checks()
    {
        // A padded title and an empty one are included, to check that preparing handles them as
        // the plain lists do.
        const QStringList titles = {u"수원 에어컨가스충전 찬바람 약함 원인 확인 사례"_s,
                                    u"  권선동 냉매 점검 기록  "_s, QString(),
                                    u"수원 에어컨 냉매 보충 후기"_s};
        const QStringList openings = {_extract_body_opening(BODY_A), u"   "_s};
        const QStringList bodies = {_extract_body_signature(BODY_B)};
        // Prepared once and reused for every candidate below.
        const RecentTexts prepared(titles, openings, bodies);
        const QList<TitleBody> candidates = {
            {titles.first(), BODY_A},
            {u"권선동 냉매 점검 기록"_s, BODY_B},
            {u"강릉 교동 실외기 소음 점검 안내"_s, BODY_B},
            {QString(), QString()},
            {u"수원 에어컨 냉매 보충 후기 두번째"_s, BODY_A + u"\n\n추가 문단입니다."_s},
        };
        for (const TitleBody &c : candidates) {
            const RepetitionVerdict v = check_against_recent(c, prepared);
            // The prepared verdict must equal the combined penalty computed from the raw lists. It
            // passes only when all three separate checks pass.
            QCOMPARE(v.penalty, _combined_diversity_penalty(c.title, c.body, titles, openings, bodies));
            const bool passes = _title_similarity_penalty(c.title, titles) < ACCEPT_TITLE_PENALTY_BELOW &&
                                !_is_too_similar_body(c.body, bodies, openings) &&
                                _title_reuse_score(c.title, titles) < ACCEPT_TITLE_REUSE_BELOW;
            QCOMPARE(v.passes, passes);
            // Built from plain lists instead, the verdict must match too.
            const RepetitionVerdict from_lists =
                check_against_recent(c, RecentLists{titles, openings, bodies});
            QCOMPARE(from_lists.penalty, v.penalty);
            QCOMPARE(from_lists.passes, v.passes);
        }
    }

    void local_path_uses_the_clean_region()
    {
        ContentArgs a = sample_args(u"광고형"_s, u"길게"_s);
        a.region = u"강원특별자치도 강릉시 전체 → https://cafe.example/board"_s;
        const TitleBody out = gen_title_body_with(false, nullptr, a, {}, {}, {}, u"s"_s, nullptr, true);
        const QString all = out.title + u"\n"_s + out.body;
        // The cleaned region keeps "전체" and the address out of both title and body.
        QVERIFY2(!all.contains(u"전체"_s) && !all.contains(u"https"_s), qPrintable(all));
        QVERIFY2(out.title.startsWith(u"강릉"_s) || out.title.startsWith(u"교동"_s), qPrintable(out.title));
        QVERIFY2(QString(out.title).remove(u' ').contains(u"에어컨가스충전"_s), qPrintable(out.title));
    }

    void fixed_seed_and_clock_give_a_fixed_post()
    {
        // The same seed and a fixed clock before each call reproduce the post exactly, unlike the
        // earlier test where the generator runs on between calls.
        FixedClock fixed;
        set_clock(&fixed);
        const ContentArgs a = sample_args(u"문제해결형"_s, u"중간"_s);
        SharedRng::instance().seed(42);
        const TitleBody one = gen_title_body_with(false, nullptr, a, {}, {}, {}, u"same"_s);
        SharedRng::instance().seed(42);
        const TitleBody two = gen_title_body_with(false, nullptr, a, {}, {}, {}, u"same"_s);
        QCOMPARE(two, one);
    }
};

// QTEST_GUILESS_MAIN: no widgets are needed for the dispatcher.
QTEST_GUILESS_MAIN(TestDispatcher)
#include "test_dispatcher.moc"
