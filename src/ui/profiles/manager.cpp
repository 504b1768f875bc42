/*
 * Edits the account profile lines in a modeless window and keeps them in step with AppState both
 * ways: the box writes every edit to the state and follows outside changes. The checkbox and the
 * mode box write their settings as soon as they change. Applying hands the box text to
 * ProfilesController. Closing applies once without a message and then sets closing_ so that the
 * box stops writing. _open_naver_account_profile_manager keeps one window through a static
 * QPointer.
 */
#include "ui/profiles/manager.h"

#include "core/state/app_state.h"
#include "core/profiles/profiles.h"
#include "core/profiles/controller.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

ProfilesManager::ProfilesManager(AppState &state, ProfilesController &profiles, UiHooks hooks, QWidget *parent)
    : QDialog(parent), s_(state), profiles_(profiles), hooks_(std::move(hooks))
{
    setWindowTitle(u"네이버 계정별 크롬 프로필"_s);
    setModal(false);
    resize(860, 560);
    auto *layout = new QVBoxLayout(this);

    auto *note = new QLabel(
        u"계정별로 크롬 프로필 폴더를 분리하면 매번 로그아웃/재로그인하지 않고 계정을 번갈아 사용할 수 있습니다.\n"
        u"형식: 계정메모|프로필폴더|ON   예) naverA|C:\\ZelvanoProfiles\\naverA|ON\n"
        u"프로필폴더를 비우면 프로그램 데이터 폴더 아래에 자동 생성됩니다. 사용 전 각 프로필을 한 번씩 열어 직접 네이버 "
        u"로그인을 완료하세요. 선택방식은 순서순환/랜덤선택 중 고를 수 있습니다."_s,
        this);
    note->setWordWrap(true);
    note->setMaximumWidth(820);
    layout->addWidget(note);

    auto *row = new QHBoxLayout;
    auto *rotate = new QCheckBox(u"반복등록 시 계정 프로필 사용"_s, this);
    rotate->setChecked(s_.naver_profile_rotate_on.get());
    connect(rotate, &QCheckBox::toggled, this, [this](bool on) { s_.naver_profile_rotate_on.set(on); });
    row->addWidget(rotate);
    row->addWidget(new QLabel(u"선택방식"_s, this));
    auto *mode = new QComboBox(this);
    // The mode box offers the two profile mode constants; a stored value matching neither leaves
    // the selection unchanged.
    mode->addItems({QString::fromUtf16(PROFILE_MODE_IN_TURN), QString::fromUtf16(PROFILE_MODE_RANDOM)});
    mode->setCurrentText(s_.naver_profile_pick_mode.get());
    connect(mode, &QComboBox::currentTextChanged, this, [this](const QString &t) { s_.naver_profile_pick_mode.set(t); });
    row->addWidget(mode);
    row->addStretch(1);
    layout->addLayout(row);

    box_ = new QPlainTextEdit(this);
    box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tall enough for 14 lines of the box's font plus a 12-pixel margin.
    box_->setMinimumHeight(QFontMetrics(box_->font()).lineSpacing() * 14 + 12);
    box_->setPlainText(s_._get_naver_account_profile_text());
    // The box is the live profile text while the window is open.
    connect(box_, &QPlainTextEdit::textChanged, this, [this] {
        if (!closing_)
            s_._set_naver_account_profile_text(box_->toPlainText());
    });
    connect(&s_, &AppState::profile_text_changed, this, [this] {
        // Comparing first stops the box's own edit, echoed back through the signal, from resetting
        // the text and the cursor.
        if (box_->toPlainText() != s_._get_naver_account_profile_text())
            box_->setPlainText(s_._get_naver_account_profile_text());
    });
    layout->addWidget(box_, 1);

    auto *buttons = new QHBoxLayout;
    auto *examples = new QPushButton(u"예시 3개 추가"_s, this);
    auto *apply_btn = new QPushButton(u"적용/폴더 생성"_s, this);
    auto *next = new QPushButton(u"다음 프로필 열기"_s, this);
    auto *close_btn = new QPushButton(u"닫기"_s, this);
    connect(examples, &QPushButton::clicked, this, &ProfilesManager::add_examples);
    connect(apply_btn, &QPushButton::clicked, this, [this] { apply(false); });
    connect(next, &QPushButton::clicked, this, &ProfilesManager::open_next_profile);
    connect(close_btn, &QPushButton::clicked, this, [this] { close(); });
    buttons->addWidget(examples);
    buttons->addWidget(apply_btn);
    buttons->addWidget(next);
    buttons->addStretch(1);
    buttons->addWidget(close_btn);
    layout->addLayout(buttons);
}

void ProfilesManager::add_examples()
{
    QString text = box_->toPlainText();
    // A newline is added only when the box holds non-blank text that does not end in one, so the
    // examples start on a fresh line.
    if (!text.trimmed().isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    box_->setPlainText(text + example_profile_lines(default_naver_profiles_root()));
}

void ProfilesManager::apply(bool closing)
{
    // When closing, the text is applied without a message, and closing_ is set only afterwards, so
    // the box stops updating the state once the final text is saved.
    profiles_.apply_manager_text(box_->toPlainText());
    if (closing) {
        closing_ = true;
        return;
    }
    hooks_.info(u"저장"_s, u"프로필 목록을 적용했습니다. 자동 저장도 완료했습니다."_s);
}

void ProfilesManager::open_next_profile()
{
    // The box text is applied first, so the controller opens the next profile from lines that have
    // not been applied yet.
    profiles_.apply_manager_text(box_->toPlainText());
    profiles_._open_next_naver_profile_for_login();
}

void ProfilesManager::closeEvent(QCloseEvent *event)
{
    // closing_ keeps a repeated close event from applying a second time.
    if (!closing_)
        apply(true);
    event->accept();
}

ProfilesManager *_open_naver_account_profile_manager(AppState &state, ProfilesController &profiles, UiHooks hooks,
                                                     QWidget *parent)
{
    // Same single-window pattern as the ledger window: the QPointer is cleared when the window,
    // deleted on close, is destroyed.
    static QPointer<ProfilesManager> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto *m = new ProfilesManager(state, profiles, std::move(hooks), parent);
    m->setAttribute(Qt::WA_DeleteOnClose);
    open = m;
    m->show();
    return m;
}

} // namespace brevanta
