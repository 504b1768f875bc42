// The posting runs on the worker with a scripted poster: loop limits, stop, failure rules,
// retry and the wait, and a one-time post that leaves the UI thread free.
#include "ai/openai_client.h"
#include "common/cancel.h"
#include "common/errors.h"
#include "common/random.h"
#include "fakes/openai/fake_openai_server.h"
#include "posting/ledger/ledger.h"
#include "core/generation/controller.h"
#include "core/regions/controller.h"
#include "core/runs/controller.h"
#include "core/state/app_state.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <mutex>

using namespace brevanta;
using brevanta::fakes::FakeOpenAiServer;
using namespace Qt::Literals::StringLiterals;

namespace {

// A `std::runtime_error` type that only `retry_only_browser_errors` treats as a browser error, so
// the test can tell retried failures apart from `UserError`, which is not retried.
struct BrowserHiccup final : std::runtime_error {
    BrowserHiccup() : std::runtime_error("no such window") {}
};

// What the scripted posters did, shared across the posters of one test.
struct Script {
    // This mutex guards the plain int counters and `categories`, because the posters change them
    // on the worker thread while the test thread reads them. `waiting` is atomic instead, so the
    // test can poll it without taking this lock.
    std::mutex mu;
    int created = 0, closed = 0, homes = 0, logins = 0, attempts = 0, published = 0;
    // `post_once` compares this against `attempts` after counting the attempt. With `fail_posts =
    // 1`, attempt 1 throws and attempt 2 publishes.
    int fail_posts = 0;        // the first n publications fail
    double post_delay_s = 0;   // time one publication takes
    double home_delay_s = 0;   // time the portal takes to open
    double step_wait_s = 0;    // a browser wait inside each step (the clock's, which a stop ends)
    std::atomic<bool> waiting{false}; // a step is inside that wait
    int interrupted = 0;              // steps whose wait a stop ended
    QStringList categories;
};

class ScriptedPoster final : public PosterPort {
public:
    // Counts every poster the runner's factory makes. Tests compare `created` with `closed` to
    // show that each browser was closed.
    ScriptedPoster(Script &s, const Cfg &cfg) : s_(s), cfg_(cfg)
    {
        std::lock_guard<std::mutex> g(s_.mu);
        ++s_.created;
    }
    Cfg &cfg() override { return cfg_; }
    void open_naver_home() override
    {
        // The wait comes before the delay and before the lock, so a stop can end the step early
        // and the mutex is never held while the step sleeps.
        browser_wait();
        if (s_.home_delay_s > 0)
            QThread::msleep(qint64(s_.home_delay_s * 1000));
        std::lock_guard<std::mutex> g(s_.mu);
        ++s_.homes;
    }
    void login_once() override { std::lock_guard<std::mutex> g(s_.mu); ++s_.logins; }
    void go_board() override {}
    // Records the category of every attempt, including failed ones, as an empty string when none
    // is given. The attempt is counted before the failure check, so a thrown publication still
    // shows in `attempts` and `categories`.
    void post_once(const QString &, const QString &, const QString &, const QString &, const QStringList &,
                   const QStringList &, const std::optional<QString> &category) override
    {
        browser_wait();
        if (s_.post_delay_s > 0)
            QThread::msleep(qint64(s_.post_delay_s * 1000));
        std::lock_guard<std::mutex> g(s_.mu);
        ++s_.attempts;
        s_.categories << category.value_or(QString());
        // Throws a `UserError`, not a `BrowserHiccup`, so this failure is never a browser error
        // for `retry`.
        if (s_.attempts <= s_.fail_posts)
            throw UserError(u"게시판 응답 없음"_s);
        ++s_.published;
    }
    void dump_debug(const QString &) noexcept override {}
    void close() noexcept override { std::lock_guard<std::mutex> g(s_.mu); ++s_.closed; }

private:
    // Clears `waiting` on both paths and rethrows `Cancelled`, so the job that called the step
    // still sees the stop. `interrupted` counts only steps that a stop ended, not steps that ran
    // their full wait.
    void browser_wait()
    {
        if (s_.step_wait_s <= 0)
            return;
        s_.waiting = true;
        try {
            sleep_s(s_.step_wait_s);
        } catch (const Cancelled &) {
            s_.waiting = false;
            std::lock_guard<std::mutex> g(s_.mu);
            ++s_.interrupted;
            throw;
        }
        s_.waiting = false;
    }

    Script &s_;
    Cfg cfg_;
};

// Stands in for the generation pipeline with no network call. The title is built from the region
// and the snapshot's salt, and the new title goes in front of the earlier recent titles.
PostContent fake_content(const ContentSnapshot &snap)
{
    PostContent c;
    c.title = snap.args.region + u" 에어컨 가스충전 "_s + snap.salt;
    c.body = u"본문입니다."_s;
    c.recent_titles = QStringList{c.title} + snap.recent_titles;
    return c;
}

// One window's worth of run machinery around a scripted poster.
struct Rig {
    // `script` is declared first so it is destroyed last. Posters made by `runner` keep a
    // reference to it, and `~Rig` calls `on_close` before any member is destroyed.
    Script script;
    AppState state;
    RegionController regions{state};
    // Every poster the runner asks for is a `ScriptedPoster` sharing this rig's `script`, so the
    // counters cover every browser of the test.
    PostingRunner runner{[this](const Cfg &cfg) { return std::make_unique<ScriptedPoster>(script, cfg); }};
    GenerationController gen{state, regions, runner};
    PostingController posting{state, regions, gen, runner};
    QStringList boxes;
    int run_control_refreshes = 0;

    explicit Rig(bool naver)
    {
        UiHooks h;
        // Each message box is stored as "title|message" instead of shown, and the tests compare
        // these strings directly.
        h.box = [this](BoxKind, const QString &t, const QString &m) { boxes << t + u'|' + m; };
        h.refresh_run_controls = [this] { ++run_control_refreshes; };
        regions.set_hooks(h);
        gen.set_hooks(h);
        posting.set_hooks(h);
        gen.set_pipeline(fake_content);
        // Two regions are loaded so the region controller has something to pick from.
        regions._apply_sites_and_regions(u"x"_s, {u"서울 강남구 역삼동"_s, u"부산 해운대구 우동"_s}, QString());
        state.naver_blog_mode.set(naver);
        // Automatic randomisation is turned off for the base setup;
        // `missing_account_and_region_messages` turns region-only randomisation on itself.
        state.auto_random_on.set(false);
        state.login_url.set(u"127.0.0.1/login"_s);
        state.board_url.set(u"127.0.0.1/board"_s);
        state.user_id.set(u"tester"_s);
        state.user_pw.set(u"pw"_s);
        // An interval of "1" keeps the wait between loop posts short, so loop tests end within
        // their timeouts.
        state.interval.set_text(u"1"_s);
    }
    // Closing here ends any job still running before the rig's members go away.
    ~Rig() { posting.on_close(); }
};

} // namespace

class TestPostingLoop final : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // One fake server is shared by all rows of `stop_ends_every_kind_of_job`. It is started on
    // first use only.
    FakeOpenAiServer openai_;

private slots:
    // Runs before any `Rig` exists, so the ledger and profiles the code writes land in the
    // temporary directory instead of the real user data.
    void initTestCase() { qputenv("BREVANTA_USER_DATA_DIR", tmp_.path().toUtf8()); }

    void xe_loop_stops_at_max_posts()
    {
        Rig rig(false);
        rig.state.max_posts.set_text(u"2"_s);
        rig.posting.handle_register_loop();
        QVERIFY(rig.posting.loop_running());
        // Waits for both the loop flag and the worker, since the loop can report that it ended
        // while its last job still runs.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.posting.loop_running() && !rig.runner.busy(), 15000);
        QCOMPARE(rig.script.published, 2);
        // Every XE post logs in with its own browser and closes it afterwards.
        QCOMPARE(rig.script.logins, 2);
        QCOMPARE(rig.script.closed, rig.script.created);
        QVERIFY(rig.boxes.isEmpty());
        // Each published post is also added to the state's recent posts, one entry per post.
        QCOMPARE(rig.state._recent_posts.size(), 2);
    }

    void stop_during_wait_is_prompt()
    {
        Rig rig(false);
        // A 30 s interval makes the loop sit in its wait after the first post. The status check
        // below waits until the countdown text shows, so the stop lands inside that wait.
        rig.state.interval.set_text(u"30"_s);
        rig.posting.handle_register_loop();
        QTRY_VERIFY_WITH_TIMEOUT(rig.state.current_status.get().startsWith(u"⏳ 다음 작업까지 남은 시간: "_s), 10000);
        QElapsedTimer t;
        t.start();
        rig.posting.handle_stop();
        QVERIFY(!rig.posting.loop_running());
        QVERIFY(!rig.runner.busy());
        // The stop must return within 1.5 s, far below the 30 s wait, and `handle_stop` itself
        // must leave the worker idle.
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(rig.script.published, 1);
    }

    // "정지" ends whatever runs at its next wait, with no error box, and frees the worker.
    void stop_ends_every_kind_of_job_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("naver");
        // The Naver loop rows wait in `open_naver_home`, so no post is cut off and they expect 0.
        // The XE loop and the one-time post are stopped inside `post_once` and expect 1.
        QTest::addColumn<int>("stopped_lines"); // ledger lines of a post stopped in the editor
        QTest::addRow("one-time post") << u"post"_s << false << 1;
        QTest::addRow("generation") << u"generate"_s << false << 0;
        QTest::addRow("generation, OpenAI never answers") << u"openai"_s << false << 0;
        QTest::addRow("loop start") << u"start"_s << true << 0;
        QTest::addRow("loop") << u"loop"_s << false << 1;
        QTest::addRow("loop opening the portal") << u"loop"_s << true << 0;
    }
    void stop_ends_every_kind_of_job()
    {
        QFETCH(QString, kind);
        QFETCH(bool, naver);
        QFETCH(int, stopped_lines);
        // The ledger file lives in the shared data directory and keeps lines from earlier tests
        // and rows. The test therefore compares the count of failed entries whose reason has the
        // stop word before and after.
        const auto stopped_in_ledger = [] {
            int n = 0;
            for (const LedgerEntry &e : read_ledger(ledger_path()).entries)
                n += e.outcome == ledger_outcome::FAILED && e.reason.contains(u"중지"_s);
            return n;
        };
        const int stopped_before = stopped_in_ledger();
        Rig rig(naver);
        // Gives the Naver rows an account profile, so their jobs go on to the browser steps
        // instead of stopping at a login notice.
        rig.state._set_naver_account_profile_text(u"naverA|"_s + tmp_.filePath(u"pa"_s) + u"|ON"_s);
        // Every browser step now waits 60 s on the cancellable clock. A stop is therefore the only
        // way the job ends within the timeouts below.
        rig.script.step_wait_s = 60;
        std::atomic<bool> writing{false};
        if (kind == u"generate"_s) {
            // The generation rows block in the pipeline instead of a poster step. `writing` tells
            // the test the pipeline was entered, since `script.waiting` never becomes true there.
            rig.gen.set_pipeline([&writing](const ContentSnapshot &snap) {
                writing = true;
                sleep_s(60); // as long as an OpenAI answer that never comes
                return fake_content(snap);
            });
            rig.gen._generate();
        } else if (kind == u"openai"_s) {
            // Starts the server on the first row that needs it and reuses it when its port is
            // already set.
            QVERIFY(openai_.port() != 0 || openai_.start());
            openai_.enqueue(FakeOpenAiServer::RESPONSES_PATH, {200, "{}", 600000});
            rig.gen.set_pipeline([&writing, base = openai_.base_url()](const ContentSnapshot &snap) {
                writing = true;
                OpenAiClient(u"sk-test"_s, base).post_json(u"/responses"_s, "{}");
                return fake_content(snap);
            });
            rig.gen._generate();
        } else if (kind == u"post"_s) {
            rig.posting._post_once();
        } else if (kind == u"start"_s) {
            rig.posting.handle_start();
        } else {
            rig.posting.handle_register_loop();
        }
        QVERIFY(rig.runner.busy());
        // Stops only once the job is really inside its wait, so the stop cuts a step short instead
        // of arriving before the job began.
        QTRY_VERIFY_WITH_TIMEOUT(rig.script.waiting.load() || writing.load(), 10000);
        QElapsedTimer t;
        t.start();
        rig.posting.handle_stop();
        // The stop waits for the job; well under the 60 s the step would have taken.
        QVERIFY(!rig.runner.busy());
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        // Lets queued results from the worker reach the controllers before the loop flags and
        // boxes are checked.
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.posting.loop_running() && !rig.posting.loop_starting(), 5000);
        QCOMPARE(rig.script.published, 0);
        // The generation rows end inside the pipeline, not in a poster step, so for them no step
        // counts as interrupted.
        QCOMPARE(rig.script.interrupted, writing.load() ? 0 : 1);
        QVERIFY2(rig.boxes.isEmpty(), qPrintable(rig.boxes.join(u" / "_s)));
        // A post stopped inside the editor may have gone out: the ledger keeps the attempt.
        QCOMPARE(stopped_in_ledger() - stopped_before, stopped_lines);
        // The worker takes the next job at once.
        rig.script.step_wait_s = 0;
        // Puts the instant pipeline and the zero step wait back, so the follow-up job can finish;
        // `max_posts` 1 makes that loop end after one post.
        rig.gen.set_pipeline(fake_content);
        rig.state.max_posts.set_text(u"1"_s);
        rig.posting.handle_register_loop();
        QTRY_VERIFY_WITH_TIMEOUT(rig.script.published == 1 && !rig.runner.busy(), 15000);
    }

    // "등록 반복 시작": in Naver mode it opens the portal for a hand login and waits for
    // the user; in XE mode it starts the loop, or asks for the account first.
    void handle_start_data()
    {
        QTest::addColumn<bool>("naver");
        QTest::addColumn<bool>("with_account");
        QTest::addColumn<int>("homes");
        QTest::addColumn<int>("published");
        QTest::addColumn<QString>("box");
        QTest::addRow("naver opens the portal") << true << true << 1 << 0 << QString();
        QTest::addRow("xe runs the loop") << false << true << 0 << 2 << QString();
        QTest::addRow("xe without account")
            << false << false << 0 << 0 << u"확인|로그인/게시판/아이디/비번을 입력하세요."_s;
    }
    void handle_start()
    {
        QFETCH(bool, naver);
        QFETCH(bool, with_account);
        QFETCH(int, homes);
        QFETCH(int, published);
        QFETCH(QString, box);
        Rig rig(naver);
        // Clearing only the password is enough to fail the account check, which produces the box
        // in the third row.
        if (!with_account)
            rig.state.user_pw.set(QString());
        rig.state.max_posts.set_text(u"2"_s);
        rig.posting.handle_start();
        // In Naver mode no loop starts and the job only opens the portal, so this waits just for
        // the worker to go idle.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy() && !rig.posting.loop_running(), 15000);
        QCoreApplication::processEvents();
        QCOMPARE(rig.script.homes, homes);
        QCOMPARE(rig.script.published, published);
        QCOMPARE(rig.boxes, box.isEmpty() ? QStringList() : QStringList{box});
        if (naver) {
            QVERIFY(rig.runner.has_poster()); // the browser stays open for the hand login
            QVERIFY(rig.state.current_status.get().startsWith(u"크롬에서 직접 로그인하고"_s));
        }
    }

    // Closing while a browser step waits ends it and frees the worker within the close's
    // budget; a driver still running after that would be ended by the runner's shutdown.
    void close_while_busy_is_prompt()
    {
        Rig rig(false);
        rig.script.step_wait_s = 60;
        rig.posting._post_once();
        QTRY_VERIFY_WITH_TIMEOUT(rig.script.waiting.load(), 10000);
        QElapsedTimer t;
        t.start();
        // `on_close` must end the 60 s step and free the worker within 2 s. The poster's close is
        // still called, so `closed` matches `created`.
        rig.posting.on_close();
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!rig.runner.busy());
        QCOMPARE(rig.script.interrupted, 1);
        QCOMPARE(rig.script.closed, rig.script.created); // the browser was closed
    }

    void failed_xe_post_is_skipped()
    {
        Rig rig(false);
        rig.script.fail_posts = 1;
        rig.state.max_posts.set_text(u"1"_s);
        rig.posting.handle_register_loop();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.posting.loop_running() && !rig.runner.busy(), 15000);
        // The failed attempt does not count toward `max_posts`: one success needs two attempts,
        // and the failure shows no box.
        QCOMPARE(rig.script.attempts, 2);
        QCOMPARE(rig.script.published, 1);
        QVERIFY(rig.boxes.isEmpty()); // logged only
    }

    void failed_naver_post_ends_the_loop()
    {
        Rig rig(true);
        rig.state._set_naver_account_profile_text(u"naverA|"_s + tmp_.filePath(u"pa"_s) + u"|ON"_s);
        rig.state.naver_category_name.set(u"https://cafe.local/board"_s);
        // More failures are scripted than the loop could reach. One attempt proves that the first
        // Naver failure ends the loop instead of retrying.
        rig.script.fail_posts = 5;
        // The portal opens on the worker first and the loop starts only after that, so
        // "not running and idle" is also true in between: wait for the loop's own end.
        QSignalSpy finished(&rig.posting, &PostingController::loop_finished);
        rig.posting.handle_register_loop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy(), 5000);
        QCOMPARE(rig.script.attempts, 1);
        QCOMPARE(rig.boxes, QStringList{u"등록 실패|게시판 응답 없음"_s});
        QVERIFY(rig.runner.has_poster()); // the Naver browser stays open
        // The value of `naver_category_name` reaches `post_once` as its category argument
        // unchanged.
        QCOMPARE(rig.script.categories, QStringList{u"https://cafe.local/board"_s});
    }

    // "정지" while the portal still opens cancels the loop before its first post.
    void stop_while_the_portal_opens_cancels_the_start()
    {
        Rig rig(true);
        rig.state._set_naver_account_profile_text(u"naverA|"_s + tmp_.filePath(u"pa"_s) + u"|ON"_s);
        // A 0.6 s portal delay keeps the start phase open while the second press and the stop
        // below run.
        rig.script.home_delay_s = 0.6;
        QSignalSpy finished(&rig.posting, &PostingController::loop_finished);
        rig.posting.handle_register_loop();
        // Right after the press the loop is only starting; the portal opens on the worker first.
        QVERIFY(rig.posting.loop_starting());
        rig.posting.handle_register_loop(); // a second press meanwhile starts nothing more
        rig.posting.handle_stop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy(), 5000);
        QCoreApplication::processEvents();
        QVERIFY(!rig.posting.loop_running() && !rig.posting.loop_starting());
        QCOMPARE(rig.script.homes, 1);
        QCOMPARE(rig.script.attempts, 0);
        // Checked again after the event queue is drained, so a late second `loop_finished` from
        // the second press or the stop would fail the test.
        QCOMPARE(finished.size(), 1);
    }

    void one_time_naver_post_without_profile_asks_for_login_first()
    {
        Rig rig(true);
        rig.posting._post_once();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy(), 5000);
        QCoreApplication::processEvents();
        // Without a Naver profile the one-time post shows only a notice. The run also ends with
        // `published` at 0, so no post goes out.
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY(rig.boxes.first().startsWith(u"안내|크롬에서 직접 네이버 로그인"_s));
        QCOMPARE(rig.script.published, 0);
        // In dry-run mode the same call runs without a profile: it opens the portal once and
        // reports a finished dry run instead of publishing.
        rig.state.dry_run.set(true);
        rig.posting._post_once();
        QTRY_VERIFY_WITH_TIMEOUT(rig.boxes.size() == 2, 5000);
        QVERIFY2(rig.boxes.last().startsWith(u"완료|드라이런 완료(미제출)\n["_s), qPrintable(rig.boxes.last()));
        QCOMPARE(rig.script.homes, 1);
    }

    void one_time_post_keeps_the_ui_thread_free()
    {
        Rig rig(false);
        rig.script.post_delay_s = 1.5;
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // A 50 ms timer on the test thread counts how often the event loop runs while the 1.5 s
        // publication is on the worker.
        timer.start(50);
        rig.posting._post_once();
        // A second action while the worker is busy is refused with a notice.
        rig.posting._post_once();
        // The refusal happens at once, before the first post finishes, so its notice is box 0 and
        // the completion box is box 1.
        QVERIFY(rig.boxes.value(0).startsWith(u"안내|"_s));
        QTRY_VERIFY_WITH_TIMEOUT(rig.boxes.size() == 2, 10000);
        QVERIFY2(rig.boxes.last().startsWith(u"완료|등록 완료\n["_s), qPrintable(rig.boxes.last()));
        // At least 15 ticks of 50 ms means the event loop kept running for about 750 ms of the
        // post.
        QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
        QCOMPARE(rig.script.closed, rig.script.created);
    }

    void missing_account_and_region_messages()
    {
        Rig rig(false);
        rig.state.user_pw.set(QString());
        // The account check and the region check both reply with a box before any job reaches the
        // worker, which stays idle.
        rig.posting._post_once();
        QCOMPARE(rig.boxes.last(), u"확인|로그인/게시판/아이디/비번을 입력하세요."_s);
        rig.state.region_only_random_on.set(true);
        rig.state.cmb_sido_var.set(QString());
        rig.posting._post_once();
        QCOMPARE(rig.boxes.last(),
                 u"확인|지역을 먼저 선택하세요.\n이 모드는 지역만 고정하고 나머지 옵션을 랜덤으로 생성합니다."_s);
        QVERIFY(!rig.runner.busy());
    }

    void retry_only_browser_errors()
    {
        // Only `BrowserHiccup` counts as a browser error, so `retry` must rethrow anything else at
        // once.
        const BrowserErrorTest is_browser = [](const std::exception &e) {
            return dynamic_cast<const BrowserHiccup *>(&e) != nullptr;
        };
        int calls = 0;
        // A non-browser error is not retried: one call, then the same `UserError` reaches the
        // caller.
        QVERIFY_THROWS_EXCEPTION(UserError, retry(is_browser, [&] {
            ++calls;
            throw UserError(u"x"_s);
        }));
        QCOMPARE(calls, 1);
        calls = 0;
        // With 3 tries and a 0.01 s pause, one hiccup is retried and the second call's value, 7,
        // is returned.
        const int got = retry(
            is_browser,
            [&] {
                if (++calls < 2)
                    throw BrowserHiccup();
                return 7;
            },
            3, 0.01);
        QCOMPARE(got, 7);
        QCOMPARE(calls, 2);
        calls = 0;
        // When all 3 tries hit a browser error, the last `BrowserHiccup` is rethrown after exactly
        // 3 calls.
        QVERIFY_THROWS_EXCEPTION(BrowserHiccup, retry(is_browser, [&] {
            ++calls;
            throw BrowserHiccup();
        }, 3, 0.01));
        QCOMPARE(calls, 3);
    }

    void wait_seconds_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("jitter");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        // An interval of 5 with a jitter of 10 would reach -5 at the low end. The expected range
        // is 1 to 15, so the low end is raised to 1.
        QTest::addRow("jitter 10 around 5") << u"5"_s << u"10"_s << 1 << 15;
        // A zero interval and an interval that can't be read both fall back to a fixed 30 s with
        // no jitter.
        QTest::addRow("zero interval") << u"0"_s << u"0"_s << 30 << 30;
        QTest::addRow("unreadable interval") << u"abc"_s << u""_s << 30 << 30;
        // A jitter that can't be read and a negative jitter both count as no jitter, leaving
        // exactly the interval.
        QTest::addRow("unreadable jitter") << u"7"_s << u"x"_s << 7 << 7;
        QTest::addRow("negative jitter ignored") << u"7"_s << u"-3"_s << 7 << 7;
    }
    void wait_seconds()
    {
        QFETCH(QString, interval);
        QFETCH(QString, jitter);
        QFETCH(int, lo);
        QFETCH(int, hi);
        // A fixed seed makes the 400 draws repeat from run to run. The test needs both range ends
        // to be hit, so an end that can never be drawn would fail it.
        Rng rng(4);
        QSet<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int w = calc_wait_seconds(interval, jitter, rng);
            QVERIFY(w >= lo && w <= hi);
            seen.insert(w);
        }
        QCOMPARE(seen.contains(lo) && seen.contains(hi), true);
    }
};

// Runs the tests with a core application and no GUI. The event loop it provides is what `QTRY_*`,
// `QSignalSpy` and `QTimer` rely on.
QTEST_GUILESS_MAIN(TestPostingLoop)
#include "test_posting_loop.moc"
