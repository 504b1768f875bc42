// The loop with "오류가 나도 다른 계정으로 계속": failures told apart, resting accounts, the second
// try after a passing fault, the end after three failures in a row or with no account left,
// the notices and the ledger line of every attempt. The same faults with the option off end
// the loop as they always did.
#include "common/errors.h"
#include "core/generation/controller.h"
#include "core/profiles/profiles.h"
#include "core/regions/controller.h"
#include "core/runs/controller.h"
#include "core/runs/failures.h"
#include "core/state/app_state.h"
#include "posting/ledger/ledger.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <mutex>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {

struct DriverHiccup final : std::runtime_error {
    DriverHiccup() : std::runtime_error("chrome not reachable") {}
};

// Per account (profile memo or board account): what its next publications do, in order;
// "ok" once the list is used up. "limit", "login", "captcha": the flow's tagged failure;
// "hiccup": a driver error (both tries of the step); "refused": a plain refusal;
// "unconfirmed": the board never showed the post after the click;
// "login-step": the XE login fails.
struct Faults {
    std::mutex mu;
    QHash<QString, QStringList> plan;
    QStringList published; // account of each publication
    QStringList attempts;  // account of each attempt
    int created = 0;
    int hiccup_throws = 0;

    QString next(const QString &account)
    {
        std::lock_guard<std::mutex> g(mu);
        QStringList &l = plan[account];
        return l.isEmpty() ? u"ok"_s : l.first();
    }
    void consume(const QString &account)
    {
        std::lock_guard<std::mutex> g(mu);
        QStringList &l = plan[account];
        if (!l.isEmpty())
            l.removeFirst();
    }
};

class FaultyPoster final : public PosterPort {
public:
    FaultyPoster(Faults &f, const Cfg &cfg) : f_(f), cfg_(cfg)
    {
        std::lock_guard<std::mutex> g(f_.mu);
        ++f_.created;
    }
    Cfg &cfg() override { return cfg_; }
    void open_naver_home() override {}
    void login_once() override
    {
        if (f_.next(account()) == u"login-step"_s) {
            f_.consume(account());
            throw UserError(u"로그인 실패: 아이디 또는 비밀번호가 틀렸습니다"_s);
        }
    }
    void go_board() override {}
    void post_once(const QString &, const QString &, const QString &, const QString &, const QStringList &,
                   const QStringList &, const std::optional<QString> &) override
    {
        const QString acc = account();
        const QString what = f_.next(acc);
        std::unique_lock<std::mutex> g(f_.mu);
        if (what == u"hiccup"_s) {
            // The runs try a driver error twice within one attempt: both tries fail.
            if (++f_.hiccup_throws % 2 == 1)
                f_.attempts << acc;
            else
                f_.plan[acc].removeFirst();
            throw DriverHiccup();
        }
        f_.attempts << acc;
        g.unlock();
        f_.consume(acc);
        if (what == u"limit"_s)
            throw PostFailure(u"등록 확인 실패: 글쓰기 제한 안내가 나왔습니다."_s, PostFailureKind::Limit);
        if (what == u"login"_s)
            throw PostFailure(u"등록 확인 실패: 등록 뒤 로그인 페이지가 나왔습니다."_s,
                              PostFailureKind::Login);
        if (what == u"captcha"_s)
            throw PostFailure(u"등록 확인 실패: 자동등록방지(보안문자) 확인이 나왔습니다."_s,
                              PostFailureKind::Captcha);
        if (what == u"refused"_s)
            throw UserError(u"네이버 카페 등록 버튼을 찾지 못했습니다."_s);
        if (what == u"unconfirmed"_s)
            throw PostFailure(u"등록 후 완료 상태를 확인하지 못했습니다: submit_timeout"_s, PostFailureKind::Post);
        g.lock();
        f_.published << acc;
    }
    void dump_debug(const QString &) noexcept override {}
    void close() noexcept override {}

private:
    QString account() const
    {
        const QString memo = cfg_.text(u"_naver_profile_name"_s);
        return memo.isEmpty() ? cfg_.text(u"user_id"_s) : memo;
    }
    Faults &f_;
    Cfg cfg_;
};

PostContent fake_content(const ContentSnapshot &snap)
{
    PostContent c;
    c.title = snap.args.region + u" 에어컨 가스충전 "_s + snap.salt;
    c.body = u"본문입니다."_s;
    return c;
}

struct Rig {
    Faults faults;
    AppState state;
    RegionController regions{state};
    PostingRunner runner{[this](const Cfg &cfg) { return std::make_unique<FaultyPoster>(faults, cfg); }};
    GenerationController gen{state, regions, runner};
    PostingController posting{state, regions, gen, runner};
    QStringList boxes;
    QStringList notices; // "<kind>|<title>|<text>"

    Rig(bool naver, const QString &profiles_root, bool keep_going)
    {
        UiHooks h;
        h.box = [this](BoxKind, const QString &t, const QString &m) { boxes << t + u'|' + m; };
        h.run_notice = [this](RunNotice n, const QString &t, const QString &m) {
            static const char *names[] = {"ended", "rested", "failed"};
            notices << QString::fromLatin1(names[int(n)]) + u'|' + t + u'|' + m;
        };
        regions.set_hooks(h);
        gen.set_hooks(h);
        posting.set_hooks(h);
        gen.set_pipeline(fake_content);
        posting.set_browser_error_test(
            [](const std::exception &e) { return dynamic_cast<const DriverHiccup *>(&e) != nullptr; });
        posting.set_passing_retry_pause(0.05);
        regions._apply_sites_and_regions(u"x"_s, {u"서울 강남구 역삼동"_s, u"부산 해운대구 우동"_s},
                                         QString());
        state.naver_blog_mode.set(naver);
        state.auto_random_on.set(false);
        state.continue_on_error.set(keep_going);
        state.interval.set_text(u"1"_s);
        state.jitter.set_text(u"0"_s);
        if (naver) {
            state._set_naver_account_profile_text(u"naverA|"_s + profiles_root + u"/pa|ON\nnaverB|"_s +
                                                  profiles_root + u"/pb|ON"_s);
            state.naver_profile_pick_mode.set(QString::fromUtf16(PROFILE_MODE_IN_TURN));
            state.naver_category_name.set(u"https://cafe.local/board"_s);
        } else {
            state.login_url.set(u"127.0.0.1/login"_s);
            state.board_url.set(u"127.0.0.1/board"_s);
            state.user_id.set(u"tester"_s);
            state.user_pw.set(u"pw"_s);
        }
    }
    ~Rig() { posting.on_close(); }

    // Runs the loop to its end.
    bool run()
    {
        QSignalSpy finished(&posting, &PostingController::loop_finished);
        posting.handle_register_loop();
        if (!QTest::qWaitFor([&] { return finished.size() == 1; }, 60000))
            return false;
        return QTest::qWaitFor([&] { return !runner.busy(); }, 5000);
    }
    QStringList notices_of(const char *kind) const
    {
        QStringList out;
        for (const QString &n : notices)
            if (n.startsWith(QString::fromLatin1(kind) + u'|'))
                out << n.section(u'|', 1);
        return out;
    }
};

// "<account>:<outcome>" of every ledger line, oldest first.
QStringList ledger_lines()
{
    QStringList out;
    for (const LedgerEntry &e : read_ledger(ledger_path()).entries)
        out << e.account + u':' + e.outcome;
    return out;
}

} // namespace

class TestLoopKeepGoing final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    std::unique_ptr<QTemporaryDir> case_dir_;

private slots:
    // Every case writes its own ledger.
    void init()
    {
        case_dir_ = std::make_unique<QTemporaryDir>();
        qputenv("BREVANTA_USER_DATA_DIR", case_dir_->path().toUtf8());
    }

    void classify_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<bool>("login_step");
        QTest::addColumn<int>("expected");
        QTest::newRow("tagged limit") << 0 << false << int(PostFailureKind::Limit);
        QTest::newRow("tagged login wins over the step") << 1 << false << int(PostFailureKind::Login);
        QTest::newRow("driver error") << 2 << false << int(PostFailureKind::Passing);
        QTest::newRow("driver error in the login step") << 2 << true << int(PostFailureKind::Passing);
        QTest::newRow("refusal") << 3 << false << int(PostFailureKind::Post);
        QTest::newRow("refusal in the XE login step") << 3 << true << int(PostFailureKind::Login);
        QTest::newRow("time-out in other words") << 4 << false << int(PostFailureKind::Passing);
        QTest::newRow("a flow's verdict that says timeout") << 5 << false << int(PostFailureKind::Post);
    }
    void classify()
    {
        QFETCH(int, thrown);
        QFETCH(bool, login_step);
        QFETCH(int, expected);
        const BrowserErrorTest driver = [](const std::exception &e) {
            return dynamic_cast<const DriverHiccup *>(&e) != nullptr;
        };
        try {
            switch (thrown) {
            case 0:
                throw PostFailure(u"제한"_s, PostFailureKind::Limit);
            case 1:
                throw PostFailure(u"로그인"_s, PostFailureKind::Login);
            case 2:
                throw DriverHiccup();
            case 3:
                throw UserError(u"게시판이 글을 거절했습니다"_s);
            case 4:
                throw UserError(u"페이지 응답 시간 초과"_s);
            default:
                throw PostFailure(u"등록 후 완료 상태를 확인하지 못했습니다: submit_timeout"_s,
                                  PostFailureKind::Post);
            }
        } catch (const std::exception &e) {
            QCOMPARE(int(classify_post_failure(e, login_step, driver)), expected);
        }
    }

    void rests()
    {
        const QDateTime evening(QDate(2026, 3, 5), QTime(22, 30), QTimeZone::utc());
        AccountRests r;
        r.rest(u"a"_s, u"naverA"_s, PostFailureKind::Limit, evening);
        r.rest(u"b"_s, u"naverB"_s, PostFailureKind::Login, evening);
        QCOMPARE(r.resting_labels(evening), (QStringList{u"naverA"_s, u"naverB"_s}));
        // A limit ends with the day; a login rest waits for the login, whatever the hour.
        const QDateTime next_morning(QDate(2026, 3, 6), QTime(0, 1), QTimeZone::utc());
        QVERIFY(!r.resting(u"a"_s, next_morning));
        QVERIFY(r.resting(u"b"_s, next_morning.addDays(3)));
        r.clear_until_login(u"a"_s); // a login does not lift today's limit
        QVERIFY(r.resting(u"a"_s, evening));
        r.clear_until_login(u"b"_s);
        QVERIFY(!r.resting(u"b"_s, evening));
        r.rest(u"c"_s, u"naverC"_s, PostFailureKind::Captcha, evening);
        r.clear_until_login(); // a new start
        QCOMPARE(r.resting_labels(evening), QStringList{u"naverA"_s});
    }

    // One of two profiles meets the cafe's posting limit; the other posts the rest.
    void limit_on_one_profile_and_the_other_goes_on()
    {
        Rig rig(true, tmp_.path(), true);
        rig.faults.plan[u"naverA"_s] = {u"limit"_s};
        rig.state.max_posts.set_text(u"3"_s);
        QVERIFY(rig.run());
        // The start takes the first turn of the rotation: naverB posts first.
        QCOMPARE(rig.faults.attempts, (QStringList{u"naverB"_s, u"naverA"_s, u"naverB"_s, u"naverB"_s}));
        QCOMPARE(rig.posting.published_count(), 3);
        QCOMPARE(rig.posting.failed_count(), 1);
        QCOMPARE(rig.posting.resting_accounts(), QStringList{u"naverA"_s});
        QCOMPARE(ledger_lines(), (QStringList{u"naverB:published"_s, u"naverA:failed"_s,
                                              u"naverB:published"_s, u"naverB:published"_s}));
        QCOMPARE(rig.posting.last_summary().text(), u"등록 반복 종료: 게시 3건, 실패 1건, 쉬는 계정 1개"_s);
        QCOMPARE(rig.notices_of("rested"), QStringList{u"계정 쉼|naverA: 글쓰기 제한 — 내일까지 쉽니다."_s});
        QCOMPARE(rig.notices_of("failed").size(), 1);
        QVERIFY2(rig.notices_of("failed").first().contains(u"글쓰기 제한 안내"_s),
                 qPrintable(rig.notices.join(u'\n')));
        QCOMPARE(rig.notices_of("ended"),
                 QStringList{u"등록 반복 종료|"_s + rig.posting.last_summary().text()});
        QVERIFY(rig.boxes.isEmpty()); // nobody is there to close a message box
        QCOMPARE(rig.state.current_status.get(), rig.posting.last_summary().text());
    }

    // A login page rests the profile until it is opened for a login again or a new start.
    void login_page_rests_the_profile_until_login()
    {
        Rig rig(true, tmp_.path(), true);
        rig.faults.plan[u"naverA"_s] = {u"login"_s};
        rig.faults.plan[u"naverB"_s] = {u"ok"_s, u"captcha"_s};
        rig.state.max_posts.set_text(u"5"_s);
        QVERIFY(rig.run());
        QCOMPARE(rig.faults.attempts, (QStringList{u"naverB"_s, u"naverA"_s, u"naverB"_s}));
        QCOMPARE(rig.posting.published_count(), 1);
        QCOMPARE(rig.posting.resting_accounts(), (QStringList{u"naverA"_s, u"naverB"_s}));
        QCOMPARE(rig.posting.last_summary().reason, u"게시할 수 있는 계정이 없습니다"_s);
        QCOMPARE(rig.notices_of("rested"),
                 (QStringList{u"계정 쉼|naverA: 로그인 필요 — 다시 로그인할 때까지 쉽니다."_s,
                              u"계정 쉼|naverB: 자동등록방지 — 다시 로그인할 때까지 쉽니다."_s}));
        const auto profiles =
            parse_naver_account_profiles(rig.state._get_naver_account_profile_text(), QString());
        rig.posting.account_logged_in(profiles.at(0).key());
        QCOMPARE(rig.posting.resting_accounts(), QStringList{u"naverB"_s});
    }

    // A limit outlives a new start; a login rest does not.
    void a_new_start_lifts_login_rests_only()
    {
        Rig rig(true, tmp_.path(), true);
        rig.faults.plan[u"naverA"_s] = {u"limit"_s};
        rig.faults.plan[u"naverB"_s] = {u"login"_s};
        rig.state.max_posts.set_text(u"2"_s);
        QVERIFY(rig.run());
        QCOMPARE(rig.posting.published_count(), 0);
        QCOMPARE(rig.posting.resting_accounts(), (QStringList{u"naverA"_s, u"naverB"_s}));
        QVERIFY(rig.run());
        QCOMPARE(rig.posting.published_count(), 2);
        QCOMPARE(rig.faults.published, (QStringList{u"naverB"_s, u"naverB"_s}));
        QCOMPARE(rig.posting.resting_accounts(), QStringList{u"naverA"_s});
    }

    // A passing fault: a fresh browser after the pause, and the post goes out.
    void passing_fault_succeeds_on_the_second_try()
    {
        Rig rig(true, tmp_.path(), true);
        rig.state._set_naver_account_profile_text(u"naverA|"_s + tmp_.path() + u"/pa|ON"_s);
        rig.faults.plan[u"naverA"_s] = {u"hiccup"_s};
        rig.state.max_posts.set_text(u"1"_s);
        QVERIFY(rig.run());
        QCOMPARE(rig.posting.published_count(), 1);
        QCOMPARE(rig.posting.failed_count(), 1);
        QCOMPARE(ledger_lines(), (QStringList{u"naverA:failed"_s, u"naverA:published"_s}));
        QCOMPARE(rig.faults.created, 2); // the second try has its own browser
        QVERIFY(rig.posting.resting_accounts().isEmpty());
        QCOMPARE(rig.notices_of("failed").size(), 1);
        QVERIFY(rig.notices_of("failed").first().contains(u"연결 문제"_s));
    }

    // Twice a passing fault: the region is given up and the run goes on.
    void passing_fault_twice_skips_the_region()
    {
        Rig rig(true, tmp_.path(), true);
        rig.state._set_naver_account_profile_text(u"naverA|"_s + tmp_.path() + u"/pa|ON"_s);
        rig.faults.plan[u"naverA"_s] = {u"hiccup"_s, u"hiccup"_s};
        rig.state.max_posts.set_text(u"1"_s);
        QVERIFY(rig.run());
        QCOMPARE(rig.posting.published_count(), 1);
        QCOMPARE(ledger_lines(),
                 (QStringList{u"naverA:failed"_s, u"naverA:failed"_s, u"naverA:published"_s}));
    }

    void three_failures_in_a_row_end_the_run()
    {
        Rig rig(true, tmp_.path(), true);
        rig.faults.plan[u"naverA"_s] = {u"refused"_s, u"refused"_s};
        rig.faults.plan[u"naverB"_s] = {u"refused"_s, u"refused"_s};
        rig.state.max_posts.set_text(u"0"_s);
        QVERIFY(rig.run());
        QCOMPARE(rig.faults.attempts.size(), 3);
        QCOMPARE(rig.posting.last_summary().text(),
                 u"등록 반복 종료: 게시 0건, 실패 3건, 쉬는 계정 0개 (연속 3회 실패)"_s);
        QCOMPARE(rig.notices_of("failed").size(), 3);
    }

    // XE: a failed login rests that board account; with no other account the run ends.
    void xe_login_failure_rests_the_account()
    {
        Rig rig(false, tmp_.path(), true);
        rig.faults.plan[u"tester"_s] = {u"login-step"_s};
        rig.state.max_posts.set_text(u"2"_s);
        QVERIFY(rig.run());
        QCOMPARE(rig.posting.resting_accounts(), QStringList{u"tester"_s});
        QCOMPARE(ledger_lines(), QStringList{u"tester:failed"_s});
        QCOMPARE(rig.posting.last_summary().reason, u"게시할 수 있는 계정이 없습니다"_s);
    }

    // A post the board never confirmed may be up already: it is not tried again, and the
    // user reads the flow's own words, not a generic time-out text.
    void unconfirmed_post_is_not_tried_again()
    {
        Rig rig(false, tmp_.path(), true);
        rig.faults.plan[u"tester"_s] = {u"unconfirmed"_s};
        rig.state.max_posts.set_text(u"1"_s);
        QVERIFY(rig.run());
        QCOMPARE(ledger_lines(), (QStringList{u"tester:failed"_s, u"tester:published"_s}));
        const QStringList failed = rig.notices_of("failed");
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().contains(u"등록 후 완료 상태를 확인하지 못했습니다: submit_timeout"_s),
                 qPrintable(failed.first()));
        QVERIFY(failed.first().contains(u"등록 거절"_s)); // not a passing fault: no second try
    }

    // With the option off every fault ends a Naver loop at once, as before, and rests no one.
    void option_off_ends_at_the_first_failure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("limit") << u"limit"_s;
        QTest::newRow("login") << u"login"_s;
        QTest::newRow("refused") << u"refused"_s;
    }
    void option_off_ends_at_the_first_failure()
    {
        QFETCH(QString, fault);
        Rig rig(true, tmp_.path(), false);
        rig.faults.plan[u"naverB"_s] = {fault};
        rig.state.max_posts.set_text(u"3"_s);
        QVERIFY(rig.run());
        QCOMPARE(rig.faults.attempts, QStringList{u"naverB"_s});
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY(rig.boxes.first().startsWith(u"등록 실패|"_s));
        QVERIFY(rig.posting.resting_accounts().isEmpty());
        QCOMPARE(ledger_lines(), QStringList{u"naverB:failed"_s});
        QCOMPARE(rig.notices_of("failed").size(), 1);
        QCOMPARE(rig.notices_of("ended").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLoopKeepGoing)
#include "test_loop_keep_going.moc"
