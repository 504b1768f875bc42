// The window in daily use: the zoom reaches every widget, the window fits a laptop's small
// screen, Qt's own buttons speak Korean, "정지" serves every job, and the XE account dialog
// keeps the password out of every file.

#include "common/log.h"
#include "ui/fake_dialogs.h"
#include "ui/window/app.h"
#include "ui/window/app_wiring.h"
#include "core/state/credential_store.h"
#include "ui/window/qt_translation.h"
#include "ui/window/tab_generate.h"
#include "ui/window/tab_options.h"
#include "ui/window/tab_repeat.h"
#include "ui/window/theme.h"
#include "ui/window/xe_account_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace brevanta::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the first action among all the menu bar's descendants whose text equals text exactly, or
// nullptr when none does. The match includes any ellipsis, as in "XE 게시판 계정…".
QAction *menu_action(QMainWindow &w, const QString &text)
{
    for (QAction *a : w.menuBar()->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A credential store in memory; available or not as the test says.
class FakeStore final : public CredentialStore {
public:
    // The flag only changes what available() reports; read, write and remove work on entries
    // either way. So an empty map after a save means the caller chose not to write.
    explicit FakeStore(bool available) : available_(available) {}
    bool available() const override { return available_; }
    std::optional<QString> read(const QString &key, QString *) override
    {
        // An unknown key gives std::nullopt; the error out-parameter is never touched.
        return entries.contains(key) ? std::optional<QString>(entries.value(key)) : std::nullopt;
    }
    bool write(const QString &key, const QString &secret, QString *) override
    {
        // A second write for the same key replaces the secret, and every write reports success.
        entries.insert(key, secret);
        return true;
    }
    bool remove(const QString &key, QString *) override
    {
        // Removing a key that is not there still reports success.
        entries.remove(key);
        return true;
    }
    // Public so the tests can look at exactly what the dialog kept or forgot.
    QMap<QString, QString> entries;

private:
    bool available_;
};

// Whether any file under dir holds text (the password must reach none).
QStringList files_holding(const QString &dir, const QByteArray &text)
{
    // Returns the paths of the matching files, so an empty list means no file holds text; the test
    // prints them when it fails.
    QStringList out;
    // Walks every regular file below dir, descending into subdirectories.
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // Compares raw bytes over the whole file; a file that cannot be opened is skipped rather
        // than counted.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
            out << path;
    }
    return out;
}

// The visible part of w inside the window, empty when w cannot be seen there.
QRect visible_in_window(QWidget *w, QWidget *window)
{
    // visibleRegion is in w's own coordinates and is empty when w is hidden or fully covered or
    // clipped.
    QRect r = w->visibleRegion().boundingRect();
    if (r.isEmpty())
        return {};
    // Only the origin is mapped into window coordinates, and the size is kept. The intersection
    // then drops any part lying past the window's edges.
    r.moveTopLeft(w->mapTo(window, r.topLeft()));
    return r.intersected(window->rect());
}

} // namespace

// Every test slot gets a fresh FakeDialogs and App from init(), and cleanup() deletes them again,
// so no window state carries over between tests.
class TestWindowDailyUse final : public QObject {
    Q_OBJECT

    QTemporaryDir data_dir_;
    // Made before app_ and deleted after it, so the fake dialogs exist for the App's whole life.
    FakeDialogs *dialogs_ = nullptr;
    App *app_ = nullptr;

private slots:
    void initTestCase()
    {
        // Set before any App exists, so config, autosave and log all land in data_dir_, the
        // directory files_holding later scans.
        qputenv("BREVANTA_USER_DATA_DIR", data_dir_.path().toUtf8());
        // The log goes into the same directory, so the password check below also covers the log.
        setup_logging({QDir(data_dir_.path()).filePath(u"test.log"_s)});
        apply_theme(*qApp);
    }
    void init()
    {
        // Created in this order and deleted in the reverse order in cleanup().
        dialogs_ = new FakeDialogs;
        app_ = new App;
    }
    void cleanup()
    {
        delete app_;
        delete dialogs_;
    }

    // "글자 +" grows the labels, fields and tab titles of the open window, not just the menu;
    // bold captions stay bold, and a dialog opened later takes the same size.
    void zoom_reaches_every_widget()
    {
        MainWindow &w = app_->window();
        w.show();
        QLabel *label = w.tab_options()->findChild<QLabel *>();
        QLineEdit *field = w.tab_generate()->api_key_edit();
        QTabBar *tab_bar = w.tabs()->tabBar();
        QGroupBox *group = w.findChild<QGroupBox *>();
        QVERIFY(label && field && tab_bar && group);
        // Baselines are taken before zooming; each later check only asks for a size larger than
        // these.
        const int label_px = QFontInfo(label->font()).pixelSize();
        const int field_px = QFontInfo(field->font()).pixelSize();
        const int tab_px = QFontInfo(tab_bar->font()).pixelSize();
        const int tab_h = tab_bar->tabRect(0).height();
        const int group_weight = group->font().weight();
        // Four steps of "글자 +", each triggered through the menu action as a user would.
        for (int i = 0; i < 4; ++i)
            menu_action(w, u"글자 +"_s)->trigger();
        // Lets the font changes reach the widgets before they are measured.
        QApplication::processEvents();
        QVERIFY2(QFontInfo(label->font()).pixelSize() > label_px, "label");
        QVERIFY2(QFontInfo(field->font()).pixelSize() > field_px, "field");
        QVERIFY2(QFontInfo(tab_bar->font()).pixelSize() > tab_px, "tab title");
        QVERIFY2(tab_bar->tabRect(0).height() > tab_h, "tab height");
        // Weight compared unchanged: a bold group caption must not fall back to normal weight when
        // its size changes.
        QCOMPARE(group->font().weight(), group_weight);
        // Group captions follow the zoom's "heading" size, not the plain text size.
        QCOMPARE(QFontInfo(group->font()).pixelSize(), w.zoom().pixel_size(u"heading"_s));

        // Opened only after zooming, so this checks that a new dialog picks up the current zoom.
        QDialog *d = w.open_naver_settings();
        auto *e = d->findChild<QLineEdit *>();
        QVERIFY(e);
        QCOMPARE(QFontInfo(e->font()).pixelSize(), w.zoom().pixel_size(u"text"_s));
        d->close();
        // "초기화" restores the original size, proved on the same field.
        menu_action(w, u"초기화"_s)->trigger();
        QCOMPARE(QFontInfo(field->font()).pixelSize(), field_px);
    }

    void first_size_fits_the_screen_data()
    {
        // Read together, the rows give a width of 1100 and a height of the smaller of 980 and the
        // available height minus 40. For example, 720 becomes 680, 824 becomes 784 and 1040 stays
        // at 980.
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("expected");
        QTest::addRow("full HD") << QSize(1920, 1040) << QSize(1100, 980);
        QTest::addRow("laptop at 150 percent") << QSize(1280, 720) << QSize(1100, 680);
        QTest::addRow("laptop at 125 percent") << QSize(1536, 824) << QSize(1100, 784);
        // A 640 x 400 area is smaller than the window can go, so the result is the minimum size
        // rather than a size fitted to the screen.
        QTest::addRow("tiny screen keeps the minimum") << QSize(640, 400) << MainWindow::MIN_SIZE;
        // An invalid QSize stands for a screen whose size is unknown, and it leaves the preferred
        // size as it is.
        QTest::addRow("unknown screen") << QSize() << QSize(1100, 980);
    }
    void first_size_fits_the_screen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, expected);
        // fit_to_screen is static, so the rows are checked without building a window.
        QCOMPARE(MainWindow::fit_to_screen(MainWindow::PREFERRED_SIZE, available), expected);
    }

    // In a 1280 x 720 area the status line and progress bar stay on screen, and the body
    // editor and "정지" are reached by scrolling their tab.
    void window_at_1280x720_shows_its_bottom_controls()
    {
        MainWindow &w = app_->window();
        // Gives the same 1100 x 680 as the laptop row above.
        w.resize(MainWindow::fit_to_screen(MainWindow::PREFERRED_SIZE, QSize(1280, 720)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The 40 pixels match the margin seen in the fit_to_screen rows.
        QVERIFY(w.height() <= 720 - 40);
        QVERIFY(!visible_in_window(w.progress_bar(), &w).isEmpty());
        QVERIFY(!visible_in_window(w.status_label(), &w).isEmpty());
        const QList<QWidget *> bottoms{w.tab_generate()->body_text(), w.tab_repeat()->stop_button()};
        for (QWidget *bottom : bottoms) {
            // The body editor lives on the generate tab and "정지" on the repeat tab.
            QWidget *page = bottom == bottoms.first() ? static_cast<QWidget *>(w.tab_generate())
                                                      : static_cast<QWidget *>(w.tab_repeat());
            // The page sits in the scroll area's viewport, so its grandparent is the scroll area.
            // The tab widget holds that area, which is why setCurrentWidget takes area and not
            // page.
            auto *area = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
            QVERIFY(area);
            w.tabs()->setCurrentWidget(area);
            QApplication::processEvents();
            // Events are processed before and after scrolling, so layout is settled first and the
            // scroll is applied before visibility is measured.
            area->ensureWidgetVisible(bottom);
            QApplication::processEvents();
            QVERIFY2(!visible_in_window(bottom, &w).isEmpty(), qPrintable(bottom->objectName()));
        }
    }

    void qt_buttons_speak_korean()
    {
        // Returns the loaded translation file, or an empty string when none was found.
        const QString loaded = load_qt_translation(*qApp);
        QVERIFY2(!loaded.isEmpty(), "qtbase_ko.qm not found (Debian qt6-translations-l10n)");
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // The '&' mnemonic marker is removed before comparing, since the translation may carry
        // one.
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text().remove(u'&'), u"확인"_s);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"취소"_s);
    }

    // "정지" is enabled while any job runs, not only the loop.
    void stop_is_enabled_while_anything_runs()
    {
        MainWindow &w = app_->window();
        bool busy = false;
        // Swaps the window's busy test for one reading the local flag, and _refresh_controls
        // recomputes the enabled states from it.
        w.is_busy = [&busy] { return busy; };
        w._refresh_controls();
        QVERIFY(!w.tab_repeat()->stop_button()->isEnabled());
        busy = true;
        w._refresh_controls();
        QVERIFY(w.tab_repeat()->stop_button()->isEnabled());
        // Start stays enabled because the busy job is not the loop.
        QVERIFY(w.tab_repeat()->start_button()->isEnabled()); // the loop itself is not running
        // Cleared so the window keeps no reference to the local flag after this test returns.
        w.is_busy = {};
    }

    // A failure while closing is not swallowed: it is logged, shown while the window is
    // still there, and recorded so the program exits non-zero.
    void close_error_is_shown_and_kept()
    {
        AppWiring wiring;
        // A bare AppWiring whose before_close hook throws, so the failure path of on_close is
        // taken.
        wiring.before_close = [](App &) { throw std::runtime_error("history file locked"); };
        App app(wiring);
        QVERIFY(app.close_errors().isEmpty());
        app.on_close();
        QCOMPARE(app.close_errors().size(), 1);
        QVERIFY(app.close_errors().first().contains(u"history file locked"_s));
        // The error reaches the user as one box through FakeDialogs, shown while the window still
        // exists.
        QCOMPARE(dialogs_->boxes.size(), 1);
        QCOMPARE(dialogs_->boxes.first().title, u"종료 중 오류"_s);
        // A repeated close adds neither a second error nor, by the count above, a second run of
        // the hook.
        app.on_close(); // a second close request does nothing more
        QCOMPARE(app.close_errors().size(), 1);
    }

    void account_dialog_fills_the_variables_and_keeps_the_password_out_of_files_data()
    {
        QTest::addColumn<bool>("store_available");
        QTest::addRow("with a credential store") << true;
        QTest::addRow("without one") << false;
    }
    void account_dialog_fills_the_variables_and_keeps_the_password_out_of_files()
    {
        QFETCH(bool, store_available);
        MainWindow &w = app_->window();
        // The window takes ownership of the store; the raw pointer stays valid while the window
        // holds it, and it is used only to inspect entries.
        auto owned = std::make_unique<FakeStore>(store_available);
        FakeStore *store = owned.get();
        w.set_credential_store(std::move(owned));
        QAction *entry = menu_action(w, u"XE 게시판 계정…"_s);
        QVERIFY(entry);
        entry->trigger();
        auto *d = w.findChild<XeAccountDialog *>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"XE 게시판 계정"_s);
        QCOMPARE(d->password_edit()->echoMode(), QLineEdit::Password);
        // Keeping the password is offered only when a credential store is available.
        QCOMPARE(d->keep_check()->isEnabled(), store_available);
        const QString pw = u"s3cret-비번-42"_s;
        // The surrounding blanks are deliberate: the stored login_url is expected trimmed.
        d->login_edit()->setText(u" https://board.local/login "_s);
        d->board_edit()->setText(u"https://board.local/free"_s);
        d->id_edit()->setText(u"tester"_s);
        d->password_edit()->setText(pw);
        // Ticked only in the row where the store can keep the password.
        d->keep_check()->setChecked(store_available);
        // Clicking OK in the dialog's own button box applies the fields to the state.
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QApplication::processEvents();

        AppState &s = app_->state();
        QCOMPARE(s.login_url.get(), u"https://board.local/login"_s);
        QCOMPARE(s.board_url.get(), u"https://board.local/free"_s);
        QCOMPARE(s.user_id.get(), u"tester"_s);
        QCOMPARE(s.user_pw.get(), pw);
        // The password lives in the in-memory state and the config built from the UI, so posting
        // can use it even though no file holds it.
        QVERIFY(s._cfg_from_ui().text(u"user_pw"_s) == pw); // the posts use it
        if (store_available) {
            // The kept secret is stored under a key built from the trimmed login address and the
            // id.
            QCOMPARE(store->entries.value(xe_account_key(s.login_url.get(), u"tester"_s)), pw);
        } else {
            QVERIFY(store->entries.isEmpty());
        }

        // The automatic and the chosen configuration files, and the log, never hold it.
        app_->config()._autosave_default_config();
        const QString chosen = QDir(data_dir_.path()).filePath(u"chosen.json"_s);
        QVERIFY(app_->config().save_cfg_to_file(chosen, true));
        QVERIFY(QFile::exists(chosen));
        const QStringList holding = files_holding(data_dir_.path(), pw.toUtf8());
        QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u", "_s)));
        // None of these steps raised a message box.
        QVERIFY(dialogs_->boxes.isEmpty());

        // Next session: the kept password comes back for the account's login address.
        AppState next;
        // The new state carries only the login address; restore_xe_password fills in the id and
        // password from the store and reports whether it did.
        next.login_url.set(s.login_url.get());
        QCOMPARE(restore_xe_password(next, *store), store_available);
        QCOMPARE(next.user_pw.get(), store_available ? pw : QString());
        QCOMPARE(next.user_id.get(), store_available ? u"tester"_s : QString());

        // Unticking the option forgets it.
        if (store_available) {
            // Reopened, the keep box comes back ticked because a password is stored; unticking and
            // applying removes the stored entry.
            auto *again = w.open_xe_account_dialog();
            QVERIFY(again->keep_check()->isChecked());
            again->keep_check()->setChecked(false);
            QVERIFY(again->apply());
            again->close();
            QVERIFY(store->entries.isEmpty());
        }
    }

    // Writes the pictures of the user guide when BREVANTA_SCREENSHOT_DIR is set (run under
    // xvfb-run with QT_QPA_PLATFORM=xcb); skipped otherwise.
    void screenshots()
    {
        const QString out = qEnvironmentVariable("BREVANTA_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("BREVANTA_SCREENSHOT_DIR not set");
        load_qt_translation(*qApp);
        MainWindow &w = app_->window();
        // An available store keeps the keep option enabled in the picture.
        w.set_credential_store(std::make_unique<FakeStore>(true));
        w.resize(MainWindow::fit_to_screen(MainWindow::PREFERRED_SIZE, QSize(1280, 720)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.tabs()->setCurrentIndex(4);
        // Short waits give painting time to finish before each grab.
        QTest::qWait(300);
        QVERIFY(w.grab().save(out + u"/window_1280x720.png"_s));

        auto *d = w.open_xe_account_dialog();
        d->login_edit()->setText(u"https://board.example/index.php?act=dispMemberLoginForm"_s);
        d->board_edit()->setText(u"https://board.example/free"_s);
        d->id_edit()->setText(u"gasman"_s);
        d->password_edit()->setText(u"example-password"_s);
        d->keep_check()->setChecked(true);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QTest::qWait(300);
        QVERIFY(d->grab().save(out + u"/xe_account_dialog.png"_s));
        d->close();

        for (int i = 0; i < 4; ++i)
            menu_action(w, u"글자 +"_s)->trigger();
        // The zoomed picture uses the preferred size instead of the laptop size.
        w.resize(MainWindow::PREFERRED_SIZE);
        w.tabs()->setCurrentIndex(0);
        QTest::qWait(300);
        QVERIFY(w.grab().save(out + u"/window_zoomed.png"_s));
        // The zoom is reset so the window ends at its normal size.
        menu_action(w, u"초기화"_s)->trigger();
    }
};

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TestWindowDailyUse)
#include "test_window_daily_use.moc"
