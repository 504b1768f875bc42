// The loop with "오류가 나도 다른 계정으로 계속" in real Chromium against the fake cafe: the cafe's
// posting-limit notice after "등록" rests that profile, the other profile takes the next
// turns, and the run ends with its summary and a ledger line per attempt.
#include "core/profiles/profiles.h"
#include "e2e/runs_rig.h"
#include "posting/ledger/ledger.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

class TestLoopKeepGoingNaver final : public QObject {
    Q_OBJECT
    Harness h;
    FakeCafe cafe;
    // Directory for the second Chrome profile, cafeB, next to the harness profile that cafeA uses.
    QTemporaryDir second_profile;
    std::unique_ptr<ScopedSleepScale> fast;

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        QVERIFY(cafe.start());
        QVERIFY(second_profile.isValid());
        fast = use_fake_cafe(cafe, h);
    }
    // Paired with the use_fake_cafe call in initTestCase.
    void cleanupTestCase() { leave_fake_cafe(); }

    void limit_notice_rests_one_profile_and_the_other_goes_on()
    {
        FakeCafeOptions limited;
        // Every post that reaches "등록" meets the cafe's posting-limit notice until the options are
        // reset.
        limited.after_register = FakeCafeOptions::AfterRegister::LimitNotice;
        cafe.set_options(limited);
        RunsRig rig(u"냉매 압력을 점검하고 충전했습니다."_s);
        rig.state.naver_blog_mode.set(true);
        // Two profiles, one per line as name|path|ON, so a rested profile leaves another to post
        // with.
        rig.state._set_naver_account_profile_text(u"cafeA|"_s + h.profile.path() + u"|ON\ncafeB|"_s +
                                                  second_profile.path() + u"|ON"_s);
        // Taking the profiles in turn moves the next attempt to the other profile.
        rig.state.naver_profile_pick_mode.set(QString::fromUtf16(PROFILE_MODE_IN_TURN));
        rig.state.naver_category_name.set(cafe.direct_board_url(u"123"_s, u"45"_s));
        // Without this the first failure would end the loop, as in the plain Naver loop test.
        rig.state.continue_on_error.set(true);
        // The limit counts published posts, so the run takes three attempts: one failure, then two
        // posts.
        rig.state.max_posts.set_text(u"2"_s);
        rig.posting.set_passing_retry_pause(0.1);
        QStringList notices;
        UiHooks hooks;
        // Collected only so the last check can show that no message box appeared.
        hooks.box = [&](BoxKind, const QString &t, const QString &m) { rig.boxes << t + u'|' + m; };
        hooks.run_notice = [&](RunNotice, const QString &t, const QString &m) { notices << t + u'|' + m; };
        rig.posting.set_hooks(hooks);
        // The first attempt meets the limit; from then on the cafe takes posts again.
        QObject::connect(&rig.posting, &PostingController::attempt_recorded, &rig.posting,
                         [this] { cafe.set_options(FakeCafeOptions{}); });

        const qsizetype before = cafe.articles().size();
        QSignalSpy finished(&rig.posting, &PostingController::loop_finished);
        rig.posting.handle_register_loop();
        // Three attempts in a real browser can take minutes.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 300000);

        QCOMPARE(rig.posting.published_count(), 2);
        QCOMPARE(cafe.articles().size(), before + 2);
        // Which profile hits the limit is not fixed here, so the checks below use the one the
        // controller reports.
        const QStringList resting = rig.posting.resting_accounts();
        QCOMPARE(resting.size(), 1);
        QCOMPARE(rig.posting.last_summary().text(), u"등록 반복 종료: 게시 2건, 실패 1건, 쉬는 계정 1개"_s);
        QVERIFY2(notices.contains(u"계정 쉼|"_s + resting.first() + u": 글쓰기 제한 — 내일까지 쉽니다."_s),
                 qPrintable(notices.join(u'\n')));
        QStringList lines;
        // The ledger may hold lines from earlier runs, so only the last three, one per attempt
        // here, are checked.
        for (const LedgerEntry &e : read_ledger(ledger_path()).entries.mid(0))
            lines << e.account + u':' + e.outcome;
        QCOMPARE(lines.mid(lines.size() - 3).filter(u":failed"_s),
                 QStringList{resting.first() + u":failed"_s});
        QCOMPARE(lines.mid(lines.size() - 3).filter(u":published"_s).size(), 2);
        // Both posts came from the profile that was not resting.
        for (const QString &l : lines.mid(lines.size() - 3).filter(u":published"_s))
            QVERIFY2(!l.startsWith(resting.first() + u':'), qPrintable(lines.join(u'\n')));
        QVERIFY(rig.boxes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLoopKeepGoingNaver)
#include "test_loop_keep_going_naver.moc"
