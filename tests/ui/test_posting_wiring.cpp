// The window with these features attached: the pickers fill from regions.json at start,
// the region buttons edit the list, and closing stops the worker cleanly.
#include "ui/actions.h"
#include "ui/app.h"
#include "ui/posting_wiring.h"
#include "ui/tab_naver_regions.h"
#include "ui/ui_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {
// Stands in for the message boxes: each info, warning or error call is appended to seen as
// "title|message" and nothing is shown, so a test can compare the last entry.
struct RecordingDialogs final : UiDialogs {
    QStringList seen;
    void info(QWidget *, const QString &t, const QString &m) override { seen << t + u'|' + m; }
    void warning(QWidget *, const QString &t, const QString &m) override { seen << t + u'|' + m; }
    void error(QWidget *, const QString &t, const QString &m) override { seen << t + u'|' + m; }
};
} // namespace

class TestPostingWiring final : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    // Lives as long as the test object; initTestCase installs its address with set_ui_dialogs, and
    // cleanupTestCase installs nullptr again so no pointer to it outlives the run.
    RecordingDialogs dialogs_;

private slots:
    void initTestCase()
    {
        // User data goes to the temporary folder, and the working folder becomes the source
        // resources folder so relative resource paths, such as the regions data the pickers fill
        // from, resolve there.
        qputenv("BREVANTA_USER_DATA_DIR", tmp_.path().toUtf8());
        QDir::setCurrent(qEnvironmentVariable("BREVANTA_SOURCE_DIR") + u"/resources"_s);
        set_ui_dialogs(&dialogs_);
    }
    void cleanupTestCase() { set_ui_dialogs(nullptr); }

    void pickers_and_region_buttons()
    {
        App app(runs_app_wiring());
        TabNaverRegions *tab = app.window().tab_naver_regions();
        QCOMPARE(tab->sido_combo()->count(), 17);
        QVERIFY(tab->sigungu_combo()->count() > 0);
        QCOMPARE(tab->dong_combo()->itemText(0), u"전체"_s);

        app.state().cmb_sido_var.set(u"경기도"_s);
        app.state().cmb_sigungu_var.set(u"오산시"_s);
        app.state().cmb_dong_var.set(u"궐동"_s);
        // The trigger joins the three drop-down values with single spaces, giving the one entry
        // "경기도 오산시 궐동" checked next.
        app.actions().trigger(Action::AddCurrentRegion);
        QCOMPARE(app.state().selected_article_regions, QStringList{u"경기도 오산시 궐동"_s});
        QCOMPARE(dialogs_.seen.last(), u"글 지역|지역 1개를 선택 목록에 추가했습니다."_s);
        QCOMPARE(tab->article_region_list()->count(), 1);

        // RemoveSelectedRegions works from the list's selection, so the item is selected first.
        tab->article_region_list()->item(0)->setSelected(true);
        app.actions().trigger(Action::RemoveSelectedRegions);
        QVERIFY(app.state().selected_article_regions.isEmpty());
        // Stops the worker before App is destroyed at the end of the scope.
        app.on_close();
    }
};

QTEST_MAIN(TestPostingWiring)
#include "test_posting_wiring.moc"
