// Posting runs in XE board mode against the fake XE site in real Chromium: a one-time post,
// the loop's post limit, and a failed post that is skipped while the loop goes on.
#include "e2e/runs_rig.h"

#include "common/log.h"
#include "fakes/fake_xe_site.h"

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {

// XE board mode on the fake site's login and board, with the test account.
struct LoopRig final : RunsRig {
    LoopRig(const Harness &h, const FakeXeSite &site)
        : RunsRig(u"냉매 압력을 점검하고 충전했습니다.\n찬바람이 다시 잘 나옵니다."_s)
    {
        state.naver_blog_mode.set(false);
        state.user_data_dir.set(h.profile.path());
        state.login_url.set(site.login_url());
        state.board_url.set(site.board_url());
        state.user_id.set(u"tester"_s);
        state.user_pw.set(u"pw-1234"_s);
    }
};

} // namespace

class TestLoopXe final : public QObject {
    Q_OBJECT
    Harness h;
    std::unique_ptr<FakeXeSite> site;
    std::unique_ptr<ScopedSleepScale> fast;

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        site = std::make_unique<FakeXeSite>(h.server);
        fast = std::make_unique<ScopedSleepScale>(0.1);
        qputenv("BREVANTA_USER_DATA_DIR", h.work_dir().toUtf8());
        if (qEnvironmentVariableIsSet("LOOP_TRACE"))
            set_log_sink([](const QString &l) { fprintf(stderr, "%s\n", qPrintable(l)); });
    }

    // "1회 등록": a post in its own browser, closed afterwards, with the region and title in
    // the closing box.
    void one_time_post()
    {
        LoopRig rig(h, *site);
        const qsizetype before = site->posts().size();
        rig.posting._post_once();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy() && !rig.boxes.isEmpty(), 120000);
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY2(rig.boxes.first().startsWith(u"완료|등록 완료\n[경기도 수원시 전체]\n제목: 경기도 수원시 전체 "_s),
                 qPrintable(rig.boxes.first()));
        QCOMPARE(site->posts().size(), before + 1);
        QVERIFY(!rig.runner.has_poster());
    }

    void two_posts_then_stop()
    {
        LoopRig rig(h, *site);
        rig.state.max_posts.set_text(u"2"_s);
        const qsizetype before = site->posts().size();
        rig.posting.handle_register_loop();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.posting.loop_running() && !rig.runner.busy(), 120000);
        QCOMPARE(rig.boxes, QStringList());
        const auto posts = site->posts().mid(before);
        QCOMPARE(posts.size(), 2);
        // No region-site map: XE posts take the pickers' region.
        QVERIFY2(posts[0].title.startsWith(u"경기도 수원시 전체 "_s), qPrintable(posts[0].title));
        QVERIFY(posts[1].lines.contains(u"찬바람이 다시 잘 나옵니다."_s));
        QVERIFY(!rig.runner.has_poster()); // every XE post closes its browser
    }

    void failed_post_is_skipped()
    {
        LoopRig rig(h, *site);
        const int before = int(site->posts().size());
        FakeXeOptions broken;
        broken.reject_login = true;
        site->set_options(broken);
        rig.state.max_posts.set_text(u"1"_s);
        rig.posting.handle_register_loop();
        // The first post fails at login; the loop waits and tries the next one.
        QTRY_VERIFY_WITH_TIMEOUT(site->login_attempts() >= 1, 60000);
        site->set_options(FakeXeOptions{});
        QTRY_VERIFY_WITH_TIMEOUT(!rig.posting.loop_running() && !rig.runner.busy(), 120000);
        QCOMPARE(int(site->posts().size()), before + 1);
        QCOMPARE(rig.posting.published_count(), 1);
        QCOMPARE(rig.boxes, QStringList()); // XE failures are only logged
    }
};

QTEST_GUILESS_MAIN(TestLoopXe)
#include "test_loop_xe.moc"
