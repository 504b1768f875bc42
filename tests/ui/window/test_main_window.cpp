// The main window on the offscreen platform: zoom, loading indicator, shortcuts, run
// controls, the settings dialogs and the "not available yet" notice.

#include "ui/fake_dialogs.h"
#include "ui/window/app.h"
#include "ui/window/loading_indicator.h"
#include "ui/window/multi_picker.h"
#include "ui/window/settings_dialogs.h"
#include "ui/window/tab_generate.h"
#include "ui/window/tab_naver_regions.h"
#include "ui/window/tab_repeat.h"
#include "ui/window/theme.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace brevanta;
using namespace brevanta::test;
using namespace Qt::Literals::StringLiterals;

namespace {
// Searches every QAction under the menu bar, nested menus included, for an exact text match and
// returns the first one or nullptr; callers that dereference the result at once rely on the entry
// existing.
QAction *menu_action(QMainWindow &w, const QString &text)
{
    for (QAction *a : w.menuBar()->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}
} // namespace

class TestMainWindow final : public QObject {
    Q_OBJECT

    QTemporaryDir data_dir_;
    // init gives each test function a new FakeDialogs and App, and cleanup deletes them, App
    // first, so zoom, pools, loading state and recorded boxes never carry over between tests.
    FakeDialogs *dialogs_ = nullptr;
    App *app_ = nullptr;

private slots:
    void initTestCase()
    {
        // The auto-saved config lands in the temporary folder, which
        // closing_saves_the_automatic_file reads back; the theme is applied once to the whole
        // application.
        qputenv("BREVANTA_USER_DATA_DIR", data_dir_.path().toUtf8());
        apply_theme(*qApp);
    }
    void init()
    {
        dialogs_ = new FakeDialogs;
        app_ = new App;
    }
    void cleanup()
    {
        delete app_;
        delete dialogs_;
    }

    void window_title_size_and_tabs()
    {
        MainWindow &w = app_->window();
        QCOMPARE(w.windowTitle(), u"브레반타"_s);
        QCOMPARE(w.minimumSize(), MainWindow::MIN_SIZE);
        QStringList tabs;
        for (int i = 0; i < w.tabs()->count(); ++i)
            tabs << w.tabs()->tabText(i);
        QCOMPARE(tabs, (QStringList{u"에어컨 가스충전 옵션"_s, u"작성 조건"_s, u"작업 조건"_s,
                                    u"네이버카페·글지역"_s, u"생성/결과"_s, u"반복 등록"_s}));
        // Every tab fits the usual window without squeezing its labels (smaller windows scroll).
        w.show();
        // Every tab's page sits in a QScrollArea; its content's minimum size hint must fit 1100
        // wide and 980 - 120 = 860 high, and a failure names the tab and the size it asked for.
        for (int i = 0; i < w.tabs()->count(); ++i) {
            auto *area = qobject_cast<QScrollArea *>(w.tabs()->widget(i));
            QVERIFY(area);
            const QSize need = area->widget()->minimumSizeHint();
            QVERIFY2(need.width() <= 1100 && need.height() <= 980 - 120,
                     qPrintable(u"%1: %2x%3"_s.arg(w.tabs()->tabText(i)).arg(need.width()).arg(need.height())));
        }
        QLineEdit *key = w.tab_generate()->api_key_edit();
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        // Asks the style for the password character, so it checks what the applied theme draws.
        QCOMPARE(key->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, key), int(u'*'));
    }

    // Zoom starts at INC_VALUE 2 and SCALE_VALUE 1.12: five "+" reach 7 and 1.27, one "-" reaches
    // 1 and 1.09, and the ends hold, so sixteen "+" from 2 stop at 12 and 1.6 and twenty "-" stop
    // at 0 and 0.9.
    void zoom_bounds_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("inc");
        QTest::addColumn<double>("scale");
        QTest::addRow("five plus") << u"글자 +"_s << 5 << 7 << 1.27;
        QTest::addRow("sixteen plus stops") << u"글자 +"_s << 16 << 12 << 1.6;
        QTest::addRow("one minus") << u"글자 -"_s << 1 << 1 << 1.09;
        QTest::addRow("many minus stops") << u"글자 -"_s << 20 << 0 << 0.9;
    }
    void zoom_bounds()
    {
        QFETCH(QString, entry);
        QFETCH(int, clicks);
        QFETCH(int, inc);
        QFETCH(double, scale);
        MainWindow &w = app_->window();
        QAction *a = menu_action(w, entry);
        QVERIFY(a);
        for (int i = 0; i < clicks; ++i)
            a->trigger();
        QCOMPARE(w.zoom().INC_VALUE, inc);
        // The scale is a double, so it is compared within 1e-9, and a failure prints the value
        // reached.
        QVERIFY2(qAbs(w.zoom().SCALE_VALUE - scale) < 1e-9, qPrintable(QString::number(w.zoom().SCALE_VALUE)));
        // "초기화" returns to the starting pair whatever the row did.
        menu_action(w, u"초기화"_s)->trigger();
        QCOMPARE(w.zoom().INC_VALUE, 2);
        QCOMPARE(w.zoom().SCALE_VALUE, 1.12);
    }

    void loading_indicator_climbs_and_clears()
    {
        MainWindow &w = app_->window();
        // Shortened step timings let the climb to 90 finish inside QTRY_COMPARE's default wait.
        w.indicator().set_timings_ms(1, 70);
        w._start_loading(u"글 등록 중"_s);
        QCOMPARE(app_->state().current_status.get(), u"🛠 글 등록 중"_s);
        QCOMPARE(w.progress_bar()->value(), 1); // the first step runs at once
        QCOMPARE(w.percent_label()->text(), u"1%"_s);
        // The bar climbs on its own to 90 and then holds there; the 30 ms wait shows it does not
        // pass 90 before _stop_loading.
        QTRY_COMPARE(w.progress_bar()->value(), 90);
        QTest::qWait(30);
        QCOMPARE(w.progress_bar()->value(), 90); // waits at 90
        QCOMPARE(w.percent_label()->text(), u"90%"_s);
        // Stopping jumps to 100% at once but keeps the status text; only later do the percent
        // label, the status and the status label clear, hence QTRY for the label.
        w._stop_loading();
        QCOMPARE(w.percent_label()->text(), u"100%"_s);
        QCOMPARE(w.progress_bar()->value(), 100);
        QCOMPARE(app_->state().current_status.get(), u"🛠 글 등록 중"_s);
        QTRY_COMPARE(w.percent_label()->text(), QString());
        QCOMPARE(app_->state().current_status.get(), QString());
        QCOMPARE(w.status_label()->text(), QString());
    }

    void loading_indicator_real_step_timing()
    {
        // At the program's 90 ms step the bar has climbed only a few percent after 0.3 s.
        MainWindow &w = app_->window();
        w._start_loading();
        QTest::qWait(300);
        const int v = w.progress_bar()->value();
        // At the default step about three steps fit in 0.3 s; the range 2 to 6 allows for timer
        // jitter.
        QVERIFY2(v >= 2 && v <= 6, qPrintable(QString::number(v)));
        w._stop_loading();
    }

    void f5_changes_only_basic_options()
    {
        MainWindow &w = app_->window();
        AppState &s = app_->state();
        w.show();
        w.activateWindow();
        // The F5 shortcut only reaches an active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList before;
        for (const OptionVar &o : s.options())
            before << o.var->get();
        const QString company = s.company_var.get();
        bool basic_changed = false;
        // A random draw can repeat the current values, so F5 is pressed up to 12 times until any
        // of the first eight options differs; options from index 8 on and the company name must
        // never change.
        for (int i = 0; i < 12 && !basic_changed; ++i) {
            QTest::keyClick(&w, Qt::Key_F5);
            for (int k = 0; k < 8; ++k)
                basic_changed = basic_changed || s.options().at(k).var->get() != before.at(k);
        }
        QVERIFY(basic_changed);
        for (int k = 8; k < s.options().size(); ++k)
            QCOMPARE(s.options().at(k).var->get(), before.at(k));
        QCOMPARE(s.company_var.get(), company);
        // Every drawn value comes from its vocabulary and shows in its drop-down.
        for (int k = 0; k < 8; ++k) {
            const OptionVar &o = s.options().at(k);
            QVERIFY(o.vocab->contains(o.var->get()));
            // Each option's drop-down is named "combo_" plus its pool key.
            auto *combo = w.findChild<QComboBox *>(u"combo_"_s + o.pool_key);
            QVERIFY(combo);
            QCOMPARE(combo->currentText(), o.var->get());
        }
    }

    void unbuilt_actions_show_notice_and_handlers_replace_it()
    {
        MainWindow &w = app_->window();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Ctrl+G has no handler, so it raises exactly one "안내" notice box.
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(dialogs_->boxes.size(), 1);
        QCOMPARE(dialogs_->boxes.first().title, u"안내"_s);
        int posts = 0;
        // Once set, the handler serves both the Ctrl+P shortcut and the post_once button, giving 2
        // calls and no new notice.
        app_->actions().set_handler(Action::PostOnce, [&posts] { ++posts; });
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        w.findChild<QPushButton *>(u"post_once"_s)->click();
        QCOMPARE(posts, 2);
        QCOMPARE(dialogs_->boxes.size(), 1);
    }

    void run_controls_follow_running()
    {
        MainWindow &w = app_->window();
        TabRepeat *t = w.tab_repeat();
        QVERIFY(t->start_button()->isEnabled());
        QVERIFY(!t->stop_button()->isEnabled());
        app_->state().running = true;
        // The controls do not follow the running flag by themselves; _refresh_controls reapplies
        // it each time.
        w._refresh_controls();
        QVERIFY(!t->start_button()->isEnabled());
        QVERIFY(t->stop_button()->isEnabled());
        QVERIFY(!t->interval_edit()->isEnabled());
        QVERIFY(!t->headless_check()->isEnabled());
        app_->state().running = false;
        w._refresh_controls();
        QVERIFY(t->start_button()->isEnabled());
        QVERIFY(t->interval_edit()->isEnabled());
    }

    void multi_picker_buttons()
    {
        AppState &s = app_->state();
        const QStringList vocab = *s.option_by_pool_key(u"work"_s)->vocab;
        QVERIFY(vocab.size() >= 7);
        // Items 1 and 4 are preset in the pool, so a picker over the first seven items opens with
        // those two selected and inverting leaves 7 - 2 = 5.
        s.rand_pools[u"work"_s] = {vocab.at(1), vocab.at(4)};
        {
            MultiPicker p(s, u"작업 랜덤 후보 선택"_s, vocab.mid(0, 7), u"work"_s);
            QCOMPARE(p.size(), QSize(380, 460));
            QCOMPARE(p.list()->selectedItems().size(), 2);
            p.findChild<QPushButton *>(u"invert_selection"_s)->click();
            QCOMPARE(p.list()->selectedItems().size(), 5);
            QVERIFY(!p.list()->item(1)->isSelected());
            QVERIFY(p.list()->item(0)->isSelected());
            // "close" discards the selection and keeps the pool as it was, while "confirm" writes
            // the selection, all of the vocabulary or an empty list.
            p.findChild<QPushButton *>(u"close"_s)->click();
            QCOMPARE(s.rand_pools.value(u"work"_s), (QStringList{vocab.at(1), vocab.at(4)}));
        }
        {
            MultiPicker p(s, u"t"_s, vocab, u"work"_s);
            p.findChild<QPushButton *>(u"select_all"_s)->click();
            QCOMPARE(p.list()->selectedItems().size(), vocab.size());
            p.findChild<QPushButton *>(u"confirm"_s)->click();
            QCOMPARE(s.rand_pools.value(u"work"_s), vocab);
        }
        {
            MultiPicker p(s, u"t"_s, vocab, u"work"_s);
            p.findChild<QPushButton *>(u"clear_selection"_s)->click();
            p.findChild<QPushButton *>(u"confirm"_s)->click();
            QVERIFY(s.rand_pools.value(u"work"_s).isEmpty());
        }
    }

    void option_row_opens_modal_picker()
    {
        MainWindow &w = app_->window();
        AppState &s = app_->state();
        QString seen_title;
        // The click opens a modal picker and blocks; this timer runs 50 ms later inside the modal
        // loop, selects items 0 and 2 and confirms so the click returns; with no modal widget yet
        // it returns early and seen_title stays empty.
        QTimer::singleShot(50, this, [&seen_title] {
            auto *dlg = qobject_cast<MultiPicker *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seen_title = dlg->windowTitle();
            QCOMPARE(dlg->list()->selectedItems().size(), 0); // empty pool: nothing selected
            dlg->list()->item(0)->setSelected(true);
            dlg->list()->item(2)->setSelected(true);
            dlg->confirm();
        });
        w.show();
        w.findChild<QPushButton *>(u"pick_brand"_s)->click();
        QCOMPARE(seen_title, u"브랜드 랜덤 후보 선택"_s);
        QCOMPARE(s.rand_pools.value(u"brand"_s).size(), 2);
    }

    void advanced_dialog_apply_versus_close()
    {
        AppState &s = app_->state();
        const QString original = s.sel_submit.get();
        {
            auto *d = new AdvancedSettingsDialog(s);
            // The selector text edit waits for "apply", while the uid line edit writes to the
            // state as soon as its text changes, so "close" keeps only the second.
            d->findChild<QPlainTextEdit *>(u"sel_submit"_s)->setPlainText(u"a.x\nb.y\n\n\n"_s);
            d->findChild<QLineEdit *>(u"sel_uid"_s)->setText(u"#login"_s); // applies at once
            d->findChild<QPushButton *>(u"close"_s)->click();
            QCOMPARE(s.sel_submit.get(), original);
            QCOMPARE(s.sel_uid.get(), u"#login"_s);
        }
        {
            auto *d = new AdvancedSettingsDialog(s);
            QCOMPARE(d->windowTitle(), u"고급 설정"_s);
            d->findChild<QPlainTextEdit *>(u"sel_submit"_s)->setPlainText(u"a.x\nb.y\n\n\n"_s);
            d->findChild<QPushButton *>(u"apply"_s)->click();
            // Applying drops the trailing blank lines: "a.x\nb.y\n\n\n" is stored as "a.x\nb.y".
            QCOMPARE(s.sel_submit.get(), u"a.x\nb.y"_s);
        }
    }

    void simple_dialog_cafe_id_shows_in_tab_at_once()
    {
        MainWindow &w = app_->window();
        QDialog *d = w.open_naver_settings();
        QCOMPARE(d->windowTitle(), u"네이버 설정(간단)"_s);
        // The simple settings dialog is not modal, so keystrokes reach it while the main window
        // stays usable.
        QVERIFY(!d->isModal());
        auto *cafe_id = d->findChild<QLineEdit *>(u"naver_blog_id"_s);
        // Each keystroke updates the state and the tab's own edit at once, with no apply step.
        QTest::keyClicks(cafe_id, u"mycafe"_s);
        QCOMPARE(w.tab_naver_regions()->blog_id_edit()->text(), u"mycafe"_s);
        QCOMPARE(app_->state().naver_blog_id.get(), u"mycafe"_s);
        d->close();
    }

    void help_menu_opens_billing_pages()
    {
        MainWindow &w = app_->window();
        menu_action(w, u"OpenAI 결제/잔액"_s)->trigger();
        menu_action(w, u"결제수단 관리"_s)->trigger();
        // FakeDialogs records the opened links instead of starting a browser, in the order the
        // entries were triggered.
        QCOMPARE(dialogs_->urls, (QStringList{u"https://platform.openai.com/account/billing/overview"_s,
                                              u"https://platform.openai.com/account/billing/payment-methods"_s}));
    }

    void browse_dir_writes_only_a_choice()
    {
        MainWindow &w = app_->window();
        AppState &s = app_->state();
        // An empty next_path plays a cancelled folder choice, which must leave the stored folder
        // as it was.
        dialogs_->next_path = QString();
        s.top_image_dir.set(u"/keep"_s);
        w.findChild<QPushButton *>(u"browse_top_image_dir"_s)->click();
        QCOMPARE(s.top_image_dir.get(), u"/keep"_s);
        dialogs_->next_path = u"/pics"_s;
        w.findChild<QPushButton *>(u"browse_top_image_dir"_s)->click();
        QCOMPARE(s.top_image_dir.get(), u"/pics"_s);
        QCOMPARE(dialogs_->asked.last(), u"폴더 선택"_s);
        QCOMPARE(w.findChild<QLineEdit *>(u"top_image_dir"_s)->text(), u"/pics"_s);
    }

    void closing_saves_the_automatic_file()
    {
        MainWindow &w = app_->window();
        app_->state().company_var.set(u"닫기전"_s);
        // Setting a value marks an auto-save as pending; closing the window, even with a loading
        // step queued, must write it and show no box.
        QVERIFY(app_->config().auto_save_pending());
        w.show();
        w._start_loading(); // a pending indicator step must not matter
        w.close();
        QVERIFY(!app_->config().auto_save_pending());
        QFile f(ConfigFiles::_default_cfg_path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("닫기전"));
        QVERIFY(dialogs_->boxes.isEmpty());
        // The file is removed so no later test starts from this saved value.
        f.remove();
    }

    // Writes a picture of every tab when BREVANTA_SCREENSHOT_DIR is set (run under xvfb-run
    // with QT_QPA_PLATFORM=xcb for the README pictures); skipped otherwise.
    void screenshots()
    {
        const QString out = qEnvironmentVariable("BREVANTA_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("BREVANTA_SCREENSHOT_DIR not set");
        MainWindow &w = app_->window();
        const QStringList names{u"1_options"_s, u"2_writing"_s, u"3_work"_s,
                                u"4_naver_regions"_s, u"5_generate"_s, u"6_repeat"_s};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The six names follow the tab order; the 200 ms wait lets each tab paint before it is
        // grabbed.
        for (int i = 0; i < w.tabs()->count(); ++i) {
            w.tabs()->setCurrentIndex(i);
            QTest::qWait(200);
            QVERIFY(w.grab().save(out + u"/tab_"_s + names.at(i) + u".png"_s));
        }
    }

    void article_region_list_shows_addresses()
    {
        AppState &s = app_->state();
        s.naver_category_name.set(u"https://cafe/default"_s);
        // Regions added with their own address show it, and the one appended directly falls back
        // to naver_category_name; a direct append does not notify the list, so the signal is
        // emitted by hand.
        s.add_article_regions_silently({u"서울 강남구 역삼동"_s}, u"https://cafe/a"_s);
        s.selected_article_regions.append(u"부산 해운대구"_s);
        emit s.article_regions_changed();
        QListWidget *list = app_->window().tab_naver_regions()->article_region_list();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"서울 강남구 역삼동  →  https://cafe/a"_s);
        QCOMPARE(list->item(1)->text(), u"부산 해운대구  →  https://cafe/default"_s);
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
