// Posting runs in Naver Cafe mode against the fake cafe in real Chromium: a one-time post,
// one browser for the whole loop, the post limit, a prompt stop during the wait, and a failed
// post that ends the loop with its error.
#include "e2e/runs_rig.h"

#include "common/log.h"
#include "fakes/cafe/fake_cafe.h"
#include "posting/naver/urls.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

namespace {

// Naver Cafe mode with a logged-in profile in use, posting to one board of the fake cafe.
struct LoopRig final : RunsRig {
    LoopRig(const Harness &h, const FakeCafe &cafe)
        : RunsRig(u"냉매 압력을 점검하고 충전했습니다.\n\n찬바람이 다시 잘 나옵니다."_s)
    {
        state.naver_blog_mode.set(true);
        state._set_naver_account_profile_text(u"cafe-e2e|"_s + h.profile.path() + u"|ON"_s);
        state.naver_category_name.set(cafe.direct_board_url(u"123"_s, u"45"_s));
    }
};

} // namespace

class TestLoopNaver final : public QObject {
    Q_OBJECT
    Harness h;
    FakeCafe cafe;
    std::unique_ptr<ScopedSleepScale> fast;

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        QVERIFY(cafe.start());
        fast = use_fake_cafe(cafe, h);
    }
    void cleanupTestCase() { leave_fake_cafe(); }
    void init() { cafe.set_options(FakeCafeOptions{}); }

    // "1회 등록" with a logged-in profile in use: the portal opens, the post goes out and the
    // browser stays for the next one.
    void one_time_post_keeps_the_browser()
    {
        LoopRig rig(h, cafe);
        const qsizetype before = cafe.articles().size();
        rig.posting._post_once();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy() && !rig.boxes.isEmpty(), 120000);
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY2(rig.boxes.first().startsWith(u"완료|등록 완료\n["_s), qPrintable(rig.boxes.first()));
        QCOMPARE(cafe.articles().size(), before + 1);
        QCOMPARE(cafe.articles().constLast().blocks,
                 (QStringList{u"p:냉매 압력을 점검하고 충전했습니다."_s, u"p:찬바람이 다시 잘 나옵니다."_s}));
        QVERIFY(rig.runner.has_poster());
    }

    void two_posts_in_one_browser_then_stop()
    {
        LoopRig rig(h, cafe);
        rig.state.max_posts.set_text(u"2"_s);
        const qsizetype before = cafe.articles().size();
        QSignalSpy finished(&rig.posting, &PostingController::loop_finished);
        rig.posting.handle_register_loop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 240000);
        QCOMPARE(rig.boxes, QStringList());
        QCOMPARE(rig.posting.published_count(), 2);
        const auto arts = cafe.articles();
        QCOMPARE(arts.size(), before + 2);
        for (const FakeCafeArticle &a : arts.mid(before)) {
            QVERIFY2(a.title.contains(u"에어컨 가스충전 후기"_s), qPrintable(a.title));
            QCOMPARE(a.blocks, (QStringList{u"p:냉매 압력을 점검하고 충전했습니다."_s, u"p:찬바람이 다시 잘 나옵니다."_s}));
            QCOMPARE(a.menuid, u"45"_s);
        }
        QVERIFY(arts.at(before).title != arts.at(before + 1).title);
        QVERIFY(rig.runner.has_poster()); // the Naver browser stays for the next run
    }

    void stop_during_the_wait_is_prompt()
    {
        LoopRig rig(h, cafe);
        rig.state.max_posts.set_text(u"0"_s); // no limit
        rig.state.interval.set_text(u"60"_s);
        rig.posting.handle_register_loop();
        QTRY_VERIFY_WITH_TIMEOUT(rig.state.current_status.get().startsWith(u"⏳ 다음 작업까지 남은 시간: "_s), 120000);
        QElapsedTimer t;
        t.start();
        rig.posting.handle_stop();
        QVERIFY(!rig.posting.loop_running());
        QVERIFY(!rig.runner.busy());
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(rig.posting.published_count(), 1);
        QVERIFY(rig.runner.has_poster());
    }

    void failed_post_ends_the_loop_with_its_error()
    {
        FakeCafeOptions broken;
        broken.unwritable_menus = {u"45"_s};
        cafe.set_options(broken);
        LoopRig rig(h, cafe);
        rig.state.max_posts.set_text(u"3"_s);
        const qsizetype before = cafe.articles().size();
        QSignalSpy finished(&rig.posting, &PostingController::loop_finished);
        rig.posting.handle_register_loop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 240000);
        QCOMPARE(rig.boxes.size(), 1);
        QVERIFY2(rig.boxes.first().startsWith(u"등록 실패|네이버 카페 글쓰기 진입이 write-error 페이지로 이동했습니다."_s),
                 qPrintable(rig.boxes.first()));
        QCOMPARE(rig.posting.published_count(), 0);
        QCOMPARE(cafe.articles().size(), before);
        QVERIFY(!rig.posting.loop_running());
    }
};

QTEST_GUILESS_MAIN(TestLoopNaver)
#include "test_loop_naver.moc"
