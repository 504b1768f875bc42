/*
 * Builds the main window in a fixed order: menus, status bar, tabs, shortcuts, then a first
 * control refresh, which reads tab_repeat_ and so must come after build_tabs. Menu entries and
 * shortcuts either trigger ActionRouter actions, call optional callbacks set from outside, or open
 * dialogs. Each dialog opening reapplies the font zoom so the new widgets take the current size.
 * The status bar widgets go to a LoadingIndicator, which writes the shared status variable that
 * the status label mirrors.
 */
#include "ui/window/main_window.h"

#include "common/paths.h"
#include "common/random.h"
#include "ui/ledger/window.h"
#include "ui/widgets/bindings.h"
#include "core/state/credential_store.h"
#include "ui/widgets/dialogs.h"
#include "ui/window/loading_indicator.h"
#include "ui/window/multi_picker.h"
#include "ui/window/settings_dialogs.h"
#include "ui/window/tab_generate.h"
#include "ui/window/tab_naver_regions.h"
#include "ui/window/tab_options.h"
#include "ui/window/tab_repeat.h"
#include "ui/window/tab_work.h"
#include "ui/window/tab_writing.h"
#include "ui/window/xe_account_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

namespace {
const QString BILLING_OVERVIEW_URL = u"https://platform.openai.com/account/billing/overview"_s;
const QString PAYMENT_METHODS_URL = u"https://platform.openai.com/account/billing/payment-methods"_s;
} // namespace

MainWindow::MainWindow(AppState &state, ActionRouter &actions, QWidget *parent)
    : QMainWindow(parent), state_(state), actions_(actions)
{
    setWindowTitle(QString::fromUtf16(APP_DISPLAY_NAME));
    // The tabs scroll, so the window fits a laptop's 1280 x 720 at 125-150 % scaling; it opens
    // at its usual size where the screen has room for it.
    setMinimumSize(MIN_SIZE);
    // With no screen known, fit_to_screen gets an invalid size and the preferred 1100 x 980 is
    // used as is.
    resize(fit_to_screen(PREFERRED_SIZE, screen() ? screen()->availableGeometry().size() : QSize()));
    actions_.set_notice_parent(this);
    // open_xe_account_dialog and credential_store dereference this pointer, so it must stay
    // non-null; set_credential_store replaces it.
    credentials_ = system_credential_store();
    // Every zoom change, reset or dialog opening ends in a recompute of the character-based
    // widths.
    zoom_.on_applied = [this] { refresh_char_widths(this); };
    build_menus();
    build_status_bar();
    build_tabs();
    bind_shortcuts();
    _refresh_controls();
}

QSize MainWindow::fit_to_screen(QSize wanted, QSize available)
{
    // An invalid or empty available size means the screen is unknown, so the wanted size passes
    // through unchanged.
    if (!available.isValid() || available.isEmpty())
        return wanted;
    // A window frame and title bar take about this much beyond the client area.
    const QSize frame(16, 40);
    // Example: available 1280 x 720 gives room 1264 x 680, so 1100 x 980 becomes 1100 x 680. On a
    // screen smaller than MIN_SIZE plus the frame, room is held at 720 x 480.
    const QSize room = (available - frame).expandedTo(MIN_SIZE);
    return wanted.boundedTo(room);
}

void MainWindow::set_credential_store(std::unique_ptr<CredentialStore> store)
{
    credentials_ = std::move(store);
}

XeAccountDialog *MainWindow::open_xe_account_dialog()
{
    // Parented to the window and shown modeless; every call makes a new dialog.
    auto *d = new XeAccountDialog(state_, *credentials_, this);
    d->show();
    zoom_.apply(); // the new dialog takes the window's zoom
    return d;
}

MainWindow::~MainWindow() = default;

void MainWindow::_init_fonts()
{
    zoom_.init();
}

void MainWindow::build_menus()
{
    // The three configuration entries call callbacks that may be unset; an unset one makes its
    // entry do nothing.
    QMenu *settings = menuBar()->addMenu(u"설정"_s);
    settings->setTearOffEnabled(false);
    settings->addAction(u"네이버 설정(간단)"_s, this, [this] { open_naver_settings(); });
    settings->addAction(u"XE 게시판 계정…"_s, this, [this] { open_xe_account_dialog(); });
    settings->addAction(u"템플릿 불러오기…"_s, this, [this] {
        if (on_load_template)
            on_load_template();
    });
    settings->addSeparator();
    settings->addAction(u"설정 저장…"_s, this, [this] {
        if (on_save_cfg)
            on_save_cfg();
    });
    settings->addAction(u"설정 불러오기…"_s, this, [this] {
        if (on_load_cfg)
            on_load_cfg();
    });
    settings->addSeparator();
    settings->addAction(u"고급 설정…"_s, this, [this] { open_advanced_settings(); });

    QMenu *view = menuBar()->addMenu(u"보기"_s);
    // Each click moves the extra points by 1 and the scale by 0.03 in the same direction, within
    // FontZoom's bounds.
    view->addAction(u"글자 +"_s, this, [this] { zoom_.change(+1); });
    view->addAction(u"글자 -"_s, this, [this] { zoom_.change(-1); });
    view->addAction(u"초기화"_s, this, [this] { zoom_.reset(); });
    view->addSeparator();
    view->addAction(u"등록 기록"_s, this, [this] { open_ledger_window(this); });

    QMenu *help = menuBar()->addMenu(u"도움말"_s);
    // The two help entries open fixed billing pages of the external service in the system browser.
    help->addAction(u"OpenAI 결제/잔액"_s, this, [] { ui_dialogs().open_url(QUrl(BILLING_OVERVIEW_URL)); });
    help->addAction(u"결제수단 관리"_s, this, [] { ui_dialogs().open_url(QUrl(PAYMENT_METHODS_URL)); });
    help->addSeparator();
    // Checkup and driver fetching are not done here; they go through the router like the other
    // actions.
    help->addAction(u"점검"_s, this, [this] { actions_.trigger(Action::Checkup); });
    help->addAction(u"드라이버 받기"_s, this, [this] { actions_.trigger(Action::FetchDriver); });
}

void MainWindow::build_status_bar()
{
    auto *bar = statusBar();
    bar->setSizeGripEnabled(false);
    status_ = new QLabel(bar);
    status_->setObjectName(u"statusText"_s);
    status_->setText(state_.current_status.get());
    // The label follows the shared status variable, so the indicator and any other writer of
    // current_status update it without touching the label.
    connect(&state_.current_status, &Var::changed, status_, [this] { status_->setText(state_.current_status.get()); });
    progress_ = new QProgressBar(bar);
    progress_->setObjectName(u"progress"_s);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    percent_ = new QLabel(bar);
    percent_->setObjectName(u"percent"_s);
    percent_->setMinimumWidth(48);
    bar->addWidget(status_);
    bar->addWidget(progress_, 1);
    bar->addWidget(percent_);
    // The indicator writes the same status variable the label mirrors. It holds the bar and label
    // through QPointer, so it stops stepping once they are gone.
    indicator_ = new LoadingIndicator(progress_, percent_, state_.current_status, this);
}

void MainWindow::build_tabs()
{
    // Every tab gets the same two callbacks: one opens the random-candidate picker for an option's
    // vocabulary and pool key, the other fills a text variable from a folder chooser.
    TabContext ctx{state_, actions_,
                   [this](const OptionVar &o, const QString &label) {
                       _open_multi_picker(label + u" 랜덤 후보 선택"_s, *o.vocab, o.pool_key);
                   },
                   [this](TextVar &var) { _browse_dir(var); }};
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"tabs"_s);
    tab_options_ = new TabOptions(ctx, tabs_);
    tab_writing_ = new TabWriting(ctx, tabs_);
    tab_work_ = new TabWork(ctx, tabs_);
    tab_naver_ = new TabNaverRegions(ctx, tabs_);
    tab_generate_ = new TabGenerate(ctx, tabs_);
    tab_repeat_ = new TabRepeat(ctx, tabs_);
    // Each tab scrolls rather than being cut when the window is smaller than its contents.
    const auto scrolled = [this](QWidget *page) {
        auto *area = new QScrollArea(tabs_);
        // A page named X gets a scroll area named XScroll; an unnamed page gets tabScroll.
        area->setObjectName(page->objectName().isEmpty() ? u"tabScroll"_s : page->objectName() + u"Scroll"_s);
        // Resizable content lets the page grow to the viewport and scroll only when the window is
        // smaller than the page.
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(page);
        return area;
    };
    tabs_->addTab(scrolled(tab_options_), u"에어컨 가스충전 옵션"_s);
    tabs_->addTab(scrolled(tab_writing_), u"작성 조건"_s);
    tabs_->addTab(scrolled(tab_work_), u"작업 조건"_s);
    tabs_->addTab(scrolled(tab_naver_), u"네이버카페·글지역"_s);
    tabs_->addTab(scrolled(tab_generate_), u"생성/결과"_s);
    tabs_->addTab(scrolled(tab_repeat_), u"반복 등록"_s);
    // The options tab's randomize button and F5 both end in _randomize_basic.
    connect(tab_options_, &TabOptions::randomize_requested, this, &MainWindow::_randomize_basic);
    setCentralWidget(tabs_);
}

void MainWindow::bind_shortcuts()
{
    auto *gen = new QShortcut(QKeySequence(u"Ctrl+G"_s), this);
    connect(gen, &QShortcut::activated, this, [this] { actions_.trigger(Action::Generate); });
    auto *post = new QShortcut(QKeySequence(u"Ctrl+P"_s), this);
    connect(post, &QShortcut::activated, this, [this] { actions_.trigger(Action::PostOnce); });
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &MainWindow::_randomize_basic);
}

void MainWindow::_start_loading(const QString &message)
{
    indicator_->_start_loading(message);
}

void MainWindow::_stop_loading()
{
    indicator_->_stop_loading();
}

void MainWindow::_refresh_controls()
{
    // The running flag is read atomically because a worker outside the UI thread may set it.
    const bool running = state_.running.load();
    // "정지" serves every job (one-time post, generation, loop start), not only the loop.
    const bool busy = running || (is_busy && is_busy());
    // Each repeat-tab control is looked up and may be null; a missing one is skipped.
    if (auto *b = tab_repeat_->start_button())
        b->setEnabled(!running);
    if (auto *b = tab_repeat_->stop_button())
        b->setEnabled(busy);
    if (auto *e = tab_repeat_->interval_edit())
        e->setEnabled(!running);
    if (auto *c = tab_repeat_->headless_check())
        c->setEnabled(!running);
}

void MainWindow::_randomize_basic()
{
    // The eight options of the first group, each from its whole vocabulary (pools ignored).
    const auto &opts = state_.options();
    // Stops at eight or at the number of options, whichever comes first.
    for (int i = 0; i < 8 && i < opts.size(); ++i) {
        const QString v = SharedRng::instance().choice_or_empty(*opts.at(i).vocab);
        // An empty choice, as from an empty vocabulary, leaves that option's value as it was.
        if (!v.isEmpty())
            opts.at(i).var->set(v);
    }
}

void MainWindow::_browse_dir(TextVar &var)
{
    // A cancelled chooser returns an empty path, which leaves the variable unchanged.
    const QString dir = ui_dialogs().choose_dir(this, u"폴더 선택"_s);
    if (!dir.isEmpty())
        var.set(dir);
}

int MainWindow::_open_multi_picker(const QString &title, const QStringList &vocab, const QString &pool_key)
{
    // Runs modally and returns the pool's size after the picker closes, whether it was confirmed
    // or not.
    return brevanta::_open_multi_picker(state_, title, vocab, pool_key, this);
}

QDialog *MainWindow::open_naver_settings()
{
    // The dialog deletes itself on close and is modeless, so repeated clicks can open several at
    // once.
    auto *d = new NaverSettingsDialog(state_, this);
    d->show();
    zoom_.apply();
    return d;
}

QDialog *MainWindow::open_advanced_settings()
{
    auto *d = new AdvancedSettingsDialog(state_, this);
    // The dialog starts at 820 x 740 and is shrunk only where the screen's free area is smaller.
    d->resize(fit_to_screen(d->size(), screen() ? screen()->availableGeometry().size() : QSize()));
    d->show();
    zoom_.apply();
    return d;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close callback runs before the event is accepted, and the window closes whatever it
    // does.
    if (on_close)
        on_close();
    event->accept();
}

} // namespace brevanta
