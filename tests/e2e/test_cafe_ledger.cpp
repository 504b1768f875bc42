// What "등록" on the fake cafe really led to, in real Chromium through the window's runs: a
// post counts as published only when the page shows the article (its view, its address, or
// the board list's newest row), and every attempt leaves one ledger line; after a loop the
// ledger's published lines are exactly the posts the cafe stored.
#include "common/log.h"
#include "e2e/runs_rig.h"
#include "fakes/cafe/fake_cafe.h"
#include "posting/ledger/ledger.h"
#include "posting/naver/urls.h"

#include <QSignalSpy>

using namespace brevanta;
using namespace brevanta::e2e;
using namespace brevanta::fakes;
using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(FakeCafeOptions::AfterRegister)

namespace {

using After = FakeCafeOptions::AfterRegister;

// Naver Cafe mode with a logged-in profile in use, posting to `board` of the fake cafe.
struct CafeRig final : RunsRig {
    CafeRig(const Harness &h, const QString &board) : RunsRig(u"냉매 압력을 점검하고 충전했습니다."_s)
    {
        state.naver_blog_mode.set(true);
        state._set_naver_account_profile_text(u"cafe-ledger|"_s + h.profile.path() + u"|ON"_s);
        state.naver_category_name.set(board);
    }
};

QList<LedgerEntry> ledger_entries()
{
    const LedgerRead r = read_ledger(ledger_path());
    if (!r.warnings.isEmpty())
        qWarning() << r.warnings;
    return r.entries;
}

} // namespace

class TestCafeLedger final : public QObject {
    Q_OBJECT
    Harness h;
    FakeCafe cafe;
    std::unique_ptr<ScopedSleepScale> fast;

    QString article_url(int id) const
    {
        return cafe.origin() + u"/ca-fe/cafes/123/articles/%1?menuid=45"_s.arg(id);
    }
    int snapshots(const QString &prefix) const
    {
        return int(QDir(h.work_dir()).entryList({prefix + u"_*.html"_s, prefix + u"_*.png"_s}).size());
    }

private slots:
    void initTestCase()
    {
        BREVANTA_REQUIRE_BROWSER(h);
        QVERIFY(cafe.start());
        fast = use_fake_cafe(cafe, h);
    }
    void cleanupTestCase() { leave_fake_cafe(); }
    void init() { cafe.set_options(FakeCafeOptions{}); }

    void register_outcome_data()
    {
        QTest::addColumn<After>("after");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QString>("message"); // empty: published
        QTest::addRow("article view") << After::Article << false << QString();
        QTest::addRow("article view in the cafe frame") << After::Article << true << QString();
        QTest::addRow("board list with the new row") << After::BoardList << false << QString();
        QTest::addRow("error page")
            << After::ErrorPage << false
            << u"등록 확인 실패: 등록 뒤 오류 페이지가 나왔습니다 (“일시적인 오류가 발생했습니다.”)."_s;
        QTest::addRow("limit notice")
            << After::LimitNotice << true << u"등록 확인 실패: 글쓰기 제한 안내가 나왔습니다"_s;
        QTest::addRow("login page") << After::LoginPage << false
                                    << u"등록 확인 실패: 등록 뒤 로그인 페이지가 나왔습니다"_s;
    }
    // "1회 등록": the box, the cafe's store, the ledger line and, on failure, the snapshot pair.
    void register_outcome()
    {
        QFETCH(After, after);
        QFETCH(bool, framed);
        QFETCH(QString, message);
        FakeCafeOptions o;
        o.after_register = after;
        cafe.set_options(o);
        const QString board =
            framed ? cafe.framed_board_url(u"123"_s, u"45"_s) : cafe.direct_board_url(u"123"_s, u"45"_s);
        CafeRig rig(h, board);
        const qsizetype stored = cafe.articles().size();
        const qsizetype lines = ledger_entries().size();
        const int shots = snapshots(u"naver_cafe_register_failed"_s);

        rig.posting._post_once();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.runner.busy() && !rig.boxes.isEmpty(), 120000);
        QCOMPARE(rig.boxes.size(), 1);

        const QList<LedgerEntry> ledger = ledger_entries();
        QCOMPARE(ledger.size(), lines + 1);
        const LedgerEntry &line = ledger.constLast();
        QCOMPARE(line.platform, u"naver_cafe"_s);
        QCOMPARE(line.target, board);
        QCOMPARE(line.account, u"cafe-ledger"_s);
        QVERIFY(!line.region.isEmpty());
        QVERIFY2(line.title.startsWith(line.region + u" 에어컨 가스충전 후기"_s), qPrintable(line.title));
        if (message.isEmpty()) {
            QVERIFY2(rig.boxes.first().startsWith(u"완료|등록 완료\n["_s), qPrintable(rig.boxes.first()));
            const auto arts = cafe.articles();
            QCOMPARE(arts.size(), stored + 1);
            QCOMPARE(line.outcome, u"published"_s);
            QCOMPARE(line.title, arts.constLast().title);
            QCOMPARE(line.article_url, article_url(arts.constLast().id));
            QVERIFY(line.reason.isEmpty());
        } else {
            QVERIFY2(rig.boxes.first().startsWith(u"오류|등록 실패: "_s + message),
                     qPrintable(rig.boxes.first()));
            QCOMPARE(cafe.articles().size(), stored);
            QCOMPARE(line.outcome, u"failed"_s);
            QVERIFY2(line.reason.startsWith(message), qPrintable(line.reason));
            QVERIFY(line.article_url.isEmpty());
            // The pair of the failed register step: screenshot and page source.
            QVERIFY2(snapshots(u"naver_cafe_register_failed"_s) >= shots + 2,
                     qPrintable(QDir(h.work_dir()).entryList().join(u' ')));
        }
    }

    // The done-when of the ledger: a loop session leaves published lines that match exactly
    // the posts the cafe stored (titles and article addresses, in order).
    void loop_ledger_matches_the_cafe()
    {
        CafeRig rig(h, cafe.direct_board_url(u"123"_s, u"45"_s));
        rig.state.max_posts.set_text(u"3"_s);
        const qsizetype stored = cafe.articles().size();
        const qsizetype lines = ledger_entries().size();
        QSignalSpy finished(&rig.posting, &PostingController::loop_finished);
        rig.posting.handle_register_loop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 300000);
        QCOMPARE(rig.boxes, QStringList());
        QCOMPARE(rig.posting.published_count(), 3);

        QStringList from_cafe;
        for (const FakeCafeArticle &a : cafe.articles().mid(stored))
            from_cafe << a.title + u" @ "_s + article_url(a.id);
        QStringList from_ledger;
        for (const LedgerEntry &e : ledger_entries().mid(lines)) {
            QCOMPARE(e.outcome, u"published"_s);
            from_ledger << e.title + u" @ "_s + e.article_url;
        }
        QCOMPARE(from_cafe.size(), 3);
        QCOMPARE(from_ledger, from_cafe);
    }
};

QTEST_GUILESS_MAIN(TestCafeLedger)
#include "test_cafe_ledger.moc"
