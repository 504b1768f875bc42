// The window with these features attached: the pickers fill from regions.json at start,
// the region buttons edit the list, the generate button shows a finished post, the reset
// forgets it again, and closing stops the worker cleanly; "도움말 → 드라이버 받기" brings the
// driver that matches Chrome from a loopback stand-in of the version lists.
#include "fakes/driver/fake_version_program.h"
#include "fakes/fixture_server.h"
#include "fakes/zip_writer.h"
#include "common/paths.h"
#include "quality/quality_history.h"
#include "ui/window/actions.h"
#include "ui/window/app.h"
#include "ui/window/main_window.h"
#include "ui/window/app_wiring.h"
#include "ui/window/tab_generate.h"
#include "ui/window/tab_naver_regions.h"
#include "ui/window/tab_repeat.h"
#include "ui/widgets/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace Qt::Literals::StringLiterals;

namespace {
bool has_hangul(const QString &s)
{
    static const QRegularExpression hangul(u"[\\x{AC00}-\\x{D7A3}]"_s);
    return s.contains(hangul);
}

QString history_file_text()
{
    QFile f(_quality_history_path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct RecordingDialogs final : UiDialogs {
    QStringList seen;
    QStringList questions;
    void info(QWidget *, const QString &t, const QString &m) override { seen << t + u'|' + m; }
    void warning(QWidget *, const QString &t, const QString &m) override { seen << t + u'|' + m; }
    void error(QWidget *, const QString &t, const QString &m) override { seen << t + u'|' + m; }
    bool question(QWidget *, const QString &t, const QString &m) override
    {
        questions << t + u'|' + m;
        return false;
    }
};

QWidget *top_level_titled(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

QAction *menu_action(QWidget &window, const QString &text)
{
    for (QAction *a : window.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// "도움말 → 점검" run to its end: the lines it showed (its window closed again).
QString checkup_text(App &app)
{
    app.actions().trigger(Action::Checkup);
    if (!QTest::qWaitFor([] { return top_level_titled(u"점검"_s) != nullptr; }, 60000))
        return u"(no check-up window)"_s;
    QWidget *box = top_level_titled(u"점검"_s);
    auto *text = box->findChild<QPlainTextEdit *>(u"prompt_text"_s);
    const QString out = text ? text->toPlainText() : u"(no text)"_s;
    box->close();
    return out;
}

QString line_about(const QString &text, const QString &what)
{
    for (const QString &l : text.split(u'\n'))
        if (l.contains(u"] "_s + what))
            return l;
    return {};
}
} // namespace

class TestPostingWiring final : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    RecordingDialogs dialogs_;

private slots:
    void initTestCase()
    {
        qputenv("BREVANTA_USER_DATA_DIR", tmp_.path().toUtf8());
        QDir::setCurrent(qEnvironmentVariable("BREVANTA_SOURCE_DIR") + u"/resources"_s);
        set_ui_dialogs(&dialogs_);
    }
    void cleanupTestCase() { set_ui_dialogs(nullptr); }

    void pickers_and_region_buttons()
    {
        App app(default_app_wiring());
        TabNaverRegions *tab = app.window().tab_naver_regions();
        QCOMPARE(tab->sido_combo()->count(), 17);
        QVERIFY(tab->sigungu_combo()->count() > 0);
        QCOMPARE(tab->dong_combo()->itemText(0), u"전체"_s);

        app.state().cmb_sido_var.set(u"경기도"_s);
        app.state().cmb_sigungu_var.set(u"오산시"_s);
        app.state().cmb_dong_var.set(u"궐동"_s);
        app.actions().trigger(Action::AddCurrentRegion);
        QCOMPARE(app.state().selected_article_regions, QStringList{u"경기도 오산시 궐동"_s});
        QCOMPARE(dialogs_.seen.last(), u"글 지역|지역 1개를 선택 목록에 추가했습니다."_s);
        QCOMPARE(tab->article_region_list()->count(), 1);

        tab->article_region_list()->item(0)->setSelected(true);
        app.actions().trigger(Action::RemoveSelectedRegions);
        QVERIFY(app.state().selected_article_regions.isEmpty());
        app.on_close();
    }

    // The user's path: pick a region in the drop-downs, press the generate button, read the
    // post. It lands in the preview, the recent posts list and the history file; the reset
    // forgets it in all of them.
    void generate_button_shows_a_post_and_reset_forgets_it()
    {
        App app(default_app_wiring());
        MainWindow &w = app.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AppState &s = app.state();
        s.use_openai.set(false);
        s.cmb_sido_var.set(u"경기도"_s);
        s.cmb_sigungu_var.set(u"오산시"_s);
        s.cmb_dong_var.set(u"궐동"_s);

        QPushButton *button = w.tab_generate()->generate_button();
        QCOMPARE(button->text(), u"글 생성(선택 글지역 기준)"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QPlainTextEdit *body = w.tab_generate()->body_text();
        QTRY_VERIFY_WITH_TIMEOUT(!body->toPlainText().isEmpty(), 20000);

        const QString title = w.tab_generate()->title_edit()->text();
        // The title leads with the region, as "오산 궐동 …", "궐동 …" or "오산시 …".
        QVERIFY2(has_hangul(title) && (title.contains(u"오산"_s) || title.contains(u"궐동"_s)), qPrintable(title));
        QVERIFY2(has_hangul(body->toPlainText()) && body->toPlainText().size() > 200, qPrintable(body->toPlainText()));
        QVERIFY(!title.contains(u'\n'));
        QVERIFY2(dialogs_.seen.isEmpty() || !dialogs_.seen.last().startsWith(u"글 작성 실패"_s),
                 qPrintable(dialogs_.seen.join(u'\n')));

        QCOMPARE(s._recent_titles.value(0), title);
        QListWidget *recent = w.tab_repeat()->recent_posts_list();
        QTRY_VERIFY(recent->count() >= 1);
        QVERIFY2(recent->item(0)->text().contains(u"[경기도 오산시 궐동]"_s)
                     && recent->item(0)->text().endsWith(title),
                 qPrintable(recent->item(0)->text()));
        QTRY_VERIFY(history_file_text().contains(title));

        app.actions().trigger(Action::ResetDiversityMemory);
        QCOMPARE(dialogs_.seen.last(),
                 u"초기화|최근 지역/제목/본문 도입/본문 패턴/게시물 기록과 저장 이력을 초기화했습니다."_s);
        QVERIFY(s._recent_titles.isEmpty() && s._recent_posts.isEmpty() && s._recent_bodies.isEmpty());
        QCOMPARE(recent->count(), 1);
        QCOMPARE(recent->item(0)->text(), u"최근 게시물이 없습니다."_s);
        QTRY_VERIFY(!history_file_text().contains(title));
        app.on_close();
    }

    // "도움말 → 점검" runs on the worker and shows its lines in a window; "드라이버 받기" that
    // cannot reach its list says why in its own box and leaves the old driver (no offer to
    // download again from that box).
    void checkup_and_driver_fetch_from_the_help_menu()
    {
        App app(default_app_wiring());
        app.state().use_openai.set(false);
        app.actions().trigger(Action::Checkup);
        QTRY_VERIFY_WITH_TIMEOUT(top_level_titled(u"점검"_s) != nullptr, 30000);
        auto *text = top_level_titled(u"점검"_s)->findChild<QPlainTextEdit *>(u"prompt_text"_s);
        QVERIFY(text);
        QVERIFY2(text->toPlainText().contains(u"점검 결과"_s), qPrintable(text->toPlainText()));
        top_level_titled(u"점검"_s)->close();

        qputenv("BREVANTA_DRIVER_INDEX_URL", "http://127.0.0.1:9/none.json");
        dialogs_.seen.clear();
        app.actions().trigger(Action::FetchDriver);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs_.seen.isEmpty(), 60000);
        QVERIFY2(dialogs_.seen.last().startsWith(u"드라이버 받기|드라이버를 받지 못했습니다"_s),
                 qPrintable(dialogs_.seen.join(u'\n')));
        QVERIFY(dialogs_.questions.isEmpty());
        qunsetenv("BREVANTA_DRIVER_INDEX_URL");
        app.on_close();
    }

    // The success path a user sees after Chrome updated itself: an old driver beside the
    // program and a newer Chrome; the menu's "드라이버 받기" brings the match from the (loopback)
    // version lists, says so, and the next check-up finds Chrome and driver agreeing.
    void driver_fetch_button_brings_the_matching_driver()
    {
        const QString chrome_version = u"121.0.6167.85"_s;
        const QString old_version = u"120.0.6099.109"_s;
#ifdef Q_OS_WIN
        const QString platform = u"win64"_s;
#else
        const QString platform = u"linux64"_s;
#endif
        fakes::FixtureServer server;
        QVERIFY(server.start());
        server.serve_static(
            u"/index.json"_s,
            u"{\"versions\":[{\"version\":\"%1\",\"downloads\":{\"chromedriver\":[{\"platform\":\"%3\",\"url\":\"%2/cd.zip\"}]}}]}"_s
                .arg(chrome_version, server.base_url(), platform)
                .toUtf8(),
            "application/json");
        const QByteArray folder = "chromedriver-" + platform.toUtf8() + "/";
        server.serve_static(u"/cd.zip"_s,
                            fakes::make_zip({{folder, {}},
                                             {folder + fakes::chromedriver_exe_name().toUtf8(),
                                              fakes::fake_chromedriver_of(chrome_version), true}}),
                            "application/zip");
        qputenv("BREVANTA_DRIVER_INDEX_URL", server.url(u"/index.json"_s).toUtf8());

        // The driver folder beside this test program is the program's own.
        const QString driver = QDir(app_dir()).filePath(u"driver/"_s + fakes::chromedriver_exe_name());
        QVERIFY2(!QFileInfo::exists(driver), "a driver is already beside the test");
        const auto cleanup = qScopeGuard([driver] {
            QFile::remove(driver);
            QDir().rmdir(QFileInfo(driver).absolutePath());
            qunsetenv("BREVANTA_DRIVER_INDEX_URL");
        });
        QVERIFY(fakes::write_program(driver, fakes::fake_chromedriver_of(old_version)));
        const QString chrome = tmp_.filePath(u"chrome/"_s + fakes::chrome_exe_name());
        QVERIFY(fakes::write_program(chrome, fakes::fake_chrome_of(chrome_version)));

        App app(default_app_wiring());
        MainWindow &w = app.window();
        app.state().use_openai.set(false);
        app.state().chrome_binary.set(chrome);

        const QString before = line_about(checkup_text(app), u"chromedriver"_s);
        QVERIFY2(before.startsWith(u"[문제]"_s) && before.contains(old_version), qPrintable(before));

        QAction *fetch = menu_action(w, u"드라이버 받기"_s);
        QVERIFY(fetch);
        dialogs_.seen.clear();
        fetch->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs_.seen.isEmpty(), 60000);
        QVERIFY2(dialogs_.seen.last().startsWith(u"드라이버 받기|크롬 %1에 맞는 chromedriver %1를 넣었습니다"_s.arg(chrome_version)),
                 qPrintable(dialogs_.seen.join(u'\n')));
        QCOMPARE(server.hits(u"/cd.zip"_s), 1);
        QFile fetched(driver);
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        QCOMPARE(fetched.readAll(), fakes::fake_chromedriver_of(chrome_version));
        fetched.close();

        const QString after = line_about(checkup_text(app), u"chromedriver"_s);
        QVERIFY2(after.startsWith(u"[정상]"_s) && after.contains(chrome_version), qPrintable(after));
        app.on_close();
    }
};

QTEST_MAIN(TestPostingWiring)
#include "test_posting_wiring.moc"
