/*
 * Builds the repeat-posting tab: loop settings bound to AppState, run buttons, account profile
 * controls, prompt buttons and the recent posts list. Every button triggers an Action through the
 * router; the tab itself only redraws the recent list, once on construction and again whenever the
 * state emits recent_posts_changed. It holds a reference to the AppState, so the state must
 * outlive the tab.
 */
#include "ui/window/tab_repeat.h"

#include "common/text.h"
#include "ui/widgets/bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

TabRepeat::TabRepeat(const TabContext &ctx, QWidget *parent) : QWidget(parent), state_(ctx.state)
{
    AppState &s = ctx.state;
    ActionRouter &router = ctx.actions;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(10);

    auto *loop = new QGroupBox(u"반복 등록"_s, this);
    auto *lr = new QHBoxLayout(loop);
    lr->addWidget(new QLabel(u"간격(초)"_s, loop));
    // The interval, jitter and max-post edits bind to integer state variables; only the interval
    // and headless widgets are kept, for the accessors.
    interval_ = make_int_edit(s.interval, 6, loop);
    interval_->setObjectName(u"interval"_s);
    lr->addWidget(interval_);
    lr->addSpacing(8);
    headless_ = make_check(u"헤드리스(창 숨김)"_s, s.headless, loop);
    headless_->setObjectName(u"headless"_s);
    lr->addWidget(headless_);
    lr->addSpacing(8);
    lr->addWidget(new QLabel(u"지터(±초)"_s, loop));
    auto *jitter = make_int_edit(s.jitter, 6, loop);
    jitter->setObjectName(u"jitter"_s);
    lr->addWidget(jitter);
    lr->addSpacing(8);
    lr->addWidget(new QLabel(u"최대 등록 수(0=무제한)"_s, loop));
    auto *max_posts = make_int_edit(s.max_posts, 8, loop);
    max_posts->setObjectName(u"max_posts"_s);
    lr->addWidget(max_posts);
    lr->addSpacing(8);
    auto *keep_going = make_check(u"오류가 나도 다른 계정으로 계속"_s, s.continue_on_error, loop);
    keep_going->setObjectName(u"continue_on_error"_s);
    keep_going->setToolTip(u"글쓰기 제한·로그인 필요 계정은 쉬게 하고 다른 계정으로 계속합니다. "
                           u"연결 문제는 잠시 뒤 한 번 더 시도하고, 연속 3회 실패하면 멈춥니다."_s);
    lr->addWidget(keep_going);
    lr->addStretch(1);
    lay->addWidget(loop);

    auto *run = new QGroupBox(u"등록 실행"_s, this);
    auto *rr = new QHBoxLayout(run);
    rr->addStretch(1);
    start_ = make_action_button(u"시작(네이버 열기)"_s, router, Action::Start, run);
    start_->setObjectName(u"start"_s);
    stop_ = make_action_button(u"정지"_s, router, Action::Stop, run);
    stop_->setObjectName(u"stop"_s);
    stop_->setProperty("danger", true);
    // Stop starts disabled, and nothing in this tab enables it.
    stop_->setEnabled(false);
    auto *once = make_action_button(u"현재 브라우저로 1회 등록"_s, router, Action::PostOnce, run);
    once->setObjectName(u"post_once"_s);
    auto *loop_btn = make_action_button(u"현재 브라우저로 반복 등록 시작"_s, router, Action::RegisterLoop, run);
    loop_btn->setObjectName(u"register_loop"_s);
    auto *reset = make_action_button(u"최근 기록 초기화"_s, router, Action::ResetDiversityMemory, run);
    reset->setObjectName(u"reset_memory"_s);
    reset->setProperty("secondary", true);
    // The buttons are added left to right in this order and centred by the stretches on both
    // sides.
    for (QPushButton *b : {start_, stop_, once, loop_btn, reset})
        rr->addWidget(b);
    rr->addStretch(1);
    lay->addWidget(run);

    auto *profiles = new QGroupBox(u"네이버 계정 프로필"_s, this);
    auto *pv = new QVBoxLayout(profiles);
    auto *pr = new QHBoxLayout;
    auto *rotate = make_check(u"계정 프로필 사용"_s, s.naver_profile_rotate_on, profiles);
    rotate->setObjectName(u"naver_profile_rotate_on"_s);
    pr->addWidget(rotate);
    pr->addSpacing(8);
    pr->addWidget(new QLabel(u"선택방식"_s, profiles));
    auto *pick = make_combo({u"순서순환"_s, u"랜덤선택"_s}, s.naver_profile_pick_mode, 10, false, profiles);
    pick->setObjectName(u"naver_profile_pick_mode"_s);
    pr->addWidget(pick);
    pr->addSpacing(8);
    auto *manage = make_action_button(u"계정/프로필 관리"_s, router, Action::ProfileManager, profiles);
    manage->setObjectName(u"profile_manager"_s);
    pr->addWidget(manage);
    auto *next = make_action_button(u"다음 프로필 열기/로그인"_s, router, Action::OpenNextProfile, profiles);
    next->setObjectName(u"open_next_profile"_s);
    pr->addWidget(next);
    pr->addStretch(1);
    pv->addLayout(pr);
    pv->addWidget(make_note(u"※ 최초 1회 직접 로그인. 반복등록 시 선택방식에 따라 프로필을 사용합니다."_s, 0, profiles));
    lay->addWidget(profiles);

    auto *prompts = new QGroupBox(u"프롬프트 관리"_s, this);
    auto *pg = new QGridLayout(prompts);
    const QList<std::tuple<QString, Action, QString>> prompt_buttons{
        {u"전체 프롬프트"_s, Action::PromptAll, u"prompt_all"_s},
        {u"제목 프롬프트"_s, Action::PromptTitle, u"prompt_title"_s},
        {u"본문 프롬프트"_s, Action::PromptBody, u"prompt_body"_s},
        {u"SEO 프롬프트"_s, Action::PromptSeo, u"prompt_seo"_s},
        {u"이미지 프롬프트"_s, Action::PromptImage, u"prompt_image"_s},
        {u"키워드/해시태그"_s, Action::Keywords, u"keywords"_s},
        {u"제목 후보 보기"_s, Action::TitleCandidates, u"title_candidates"_s}};
    int i = 0;
    for (const auto &[text, action, name] : prompt_buttons) {
        auto *b = make_action_button(text, router, action, prompts);
        b->setObjectName(name);
        b->setProperty("secondary", true);
        // Four buttons per row: the seven prompt buttons fill row 0 with indices 0 to 3, and row
        // 1, columns 0 to 2, with indices 4 to 6.
        pg->addWidget(b, i / 4, i % 4);
        ++i;
    }
    lay->addWidget(prompts);

    auto *recent = new QGroupBox(u"최근 게시물"_s, this);
    auto *rv = new QVBoxLayout(recent);
    recent_ = new QListWidget(recent);
    recent_->setObjectName(u"recent_posts"_s);
    recent_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list is at least three rows tall, each row the font height plus 4 px, plus 6 px.
    recent_->setMinimumHeight((recent_->fontMetrics().height() + 4) * 3 + 6);
    rv->addWidget(recent_, 1);
    rv->addWidget(make_note(u"※ 최신순 표시 / 설정 저장 시 보관"_s, 0, recent));
    lay->addWidget(recent, 1);

    connect(&s, &AppState::recent_posts_changed, this, &TabRepeat::_refresh_recent_posts_view);
    _refresh_recent_posts_view();
}

void TabRepeat::_refresh_recent_posts_view()
{
    recent_->clear();
    // mid(0, 20) keeps at most the first 20 posts, or all of them when there are fewer.
    for (const RecentPost &p : state_._recent_posts.mid(0, 20)) {
        QStringList parts;
        // Emptiness is tested on the stripped text, but the unstripped text is what gets shown.
        if (!py_strip(p.time).isEmpty())
            parts << p.time;
        if (!py_strip(p.region).isEmpty())
            parts << u'[' + p.region + u']';
        if (!py_strip(p.title).isEmpty())
            parts << p.title;
        // Example: time 10:02, region 부산 and title T give '10:02  [부산]  T'; a post with all three
        // fields blank yields an empty line, which is skipped.
        const QString line = parts.join(u"  "_s);
        if (!py_strip(line).isEmpty())
            recent_->addItem(line);
    }
    // Recent titles are used only when no post produced a line; blank titles are skipped and do
    // not count toward the limit of 20.
    if (recent_->count() == 0) {
        int n = 0;
        for (int i = 0; i < state_._recent_titles.size() && n < 20; ++i) {
            const QString title = py_strip(state_._recent_titles.at(i));
            if (title.isEmpty())
                continue;
            // value(i) returns an empty string past the end of the region list, so a title with no
            // matching region is shown alone.
            const QString region = py_strip(state_._recent_regions.value(i));
            recent_->addItem(region.isEmpty() ? title : u'[' + region + u"] "_s + title);
            ++n;
        }
    }
    // A placeholder line keeps the list from being blank when both sources are empty.
    if (recent_->count() == 0)
        recent_->addItem(u"최근 게시물이 없습니다."_s);
}

} // namespace brevanta
