/*
 * Builds the Naver Cafe settings group and the article region group, binds each field to AppState,
 * and keeps the region list box in step with the state. The three region combos and the list
 * buttons only trigger router actions; the tab reacts to the state's signals by rebuilding the
 * list through refresh_article_region_list. The constructor keeps a reference to the AppState, so
 * the state must outlive the tab.
 */
#include "ui/window/tab_naver_regions.h"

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

TabNaverRegions::TabNaverRegions(const TabContext &ctx, QWidget *parent) : QWidget(parent), state_(ctx.state)
{
    AppState &s = ctx.state;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(10);

    // ---- Naver Cafe settings ----
    auto *naver = new QGroupBox(u"네이버 카페 설정"_s, this);
    auto *ng = new QGridLayout(naver);
    ng->setVerticalSpacing(6);
    auto *mode = make_check(
        u"네이버 카페 수동 로그인 모드 사용(시작=네이버 열기, 등록=지역별 게시판 이동/글쓰기/등록)"_s,
        s.naver_blog_mode, naver);
    mode->setObjectName(u"naver_blog_mode"_s);
    ng->addWidget(mode, 0, 0, 1, 4);
    ng->addWidget(new QLabel(u"시작 URL"_s, naver), 1, 0);
    auto *start_url = make_line_edit(s.naver_start_url, 42, naver);
    start_url->setObjectName(u"naver_start_url"_s);
    ng->addWidget(start_url, 1, 1);
    auto *id_row = new QHBoxLayout;
    id_row->addWidget(new QLabel(u"카페용 기본값"_s, naver));
    blog_id_ = make_line_edit(s.naver_blog_id, 18, naver);
    blog_id_->setObjectName(u"naver_blog_id"_s);
    id_row->addWidget(blog_id_);
    id_row->addStretch(1);
    ng->addLayout(id_row, 1, 2, 1, 2);
    ng->addWidget(new QLabel(u"기본 카페 게시판주소"_s, naver), 2, 0);
    auto *board = make_line_edit(s.naver_category_name, 42, naver);
    board->setObjectName(u"naver_category_name"_s);
    ng->addWidget(board, 2, 1);
    ng->addWidget(make_note(u"지역별 카페 게시판주소는 아래 '글 지역 설정'에서 지역을 추가할 때 함께 지정합니다. "
                            u"등록 시 해당 주소로 이동한 뒤 글쓰기 버튼을 누릅니다."_s,
                            900, naver),
                  3, 0, 1, 4);
    auto *middle = make_check(u"추가이미지를 본문 중간중간 랜덤 삽입"_s, s.extra_images_insert_middle, naver);
    middle->setObjectName(u"extra_images_insert_middle"_s);
    ng->addWidget(middle, 4, 0, 1, 4);
    ng->addWidget(make_note(u"사용 순서: 시작 클릭 → 열린 크롬에서 직접 네이버 로그인 → 카페 권한 확인 → "
                            u"현재 브라우저로 등록 반복 시작"_s,
                            900, naver),
                  5, 0, 1, 4);
    // Column 3 takes the spare width, so the URL and address edits keep their set sizes.
    ng->setColumnStretch(3, 1);
    lay->addWidget(naver);

    // ---- article regions ----
    auto *regions = new QGroupBox(u"글 지역 설정(제목/본문 키워드용)"_s, this);
    auto *rl = new QVBoxLayout(regions);
    rl->setSpacing(6);
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(new QLabel(u"시/도"_s, regions));
    // The province and district combos start empty and the neighbourhood combo starts with 전체
    // only; nothing in this tab fills them.
    sido_ = make_combo({}, s.cmb_sido_var, 16, false, regions);
    sido_->setObjectName(u"cmb_sido"_s);
    pickers->addWidget(sido_);
    pickers->addSpacing(8);
    pickers->addWidget(new QLabel(u"시/군/구"_s, regions));
    sigungu_ = make_combo({}, s.cmb_sigungu_var, 16, false, regions);
    sigungu_->setObjectName(u"cmb_sigungu"_s);
    pickers->addWidget(sigungu_);
    pickers->addSpacing(8);
    pickers->addWidget(new QLabel(u"동/읍/면"_s, regions));
    dong_ = make_combo({u"전체"_s}, s.cmb_dong_var, 16, false, regions);
    dong_->setObjectName(u"cmb_dong"_s);
    pickers->addWidget(dong_);
    pickers->addStretch(1);
    rl->addLayout(pickers);
    ActionRouter &router = ctx.actions;
    // textActivated fires only on a user's choice, so refilling the combos in code does not
    // re-trigger these actions; the router is the connection context.
    connect(sido_, &QComboBox::textActivated, &router, [&router] { router.trigger(Action::SidoChanged); });
    connect(sigungu_, &QComboBox::textActivated, &router, [&router] { router.trigger(Action::SigunguChanged); });

    auto *cat_row = new QHBoxLayout;
    cat_row->addWidget(new QLabel(u"선택 지역 카페 게시판주소"_s, regions));
    category_ = make_line_edit(s.article_region_category_var, 34, regions);
    category_->setObjectName(u"article_region_category"_s);
    cat_row->addWidget(category_);
    // These buttons only trigger actions; any change to the category edit or the list happens
    // wherever the router's actions are handled.
    auto *def_btn = make_action_button(u"기본 주소 넣기"_s, router, Action::SetCategoryDefault, regions);
    def_btn->setObjectName(u"set_category_default"_s);
    cat_row->addWidget(def_btn);
    auto *apply_btn =
        make_action_button(u"선택 지역 주소 변경"_s, router, Action::ApplyCategoryToSelected, regions);
    apply_btn->setObjectName(u"apply_category_to_selected"_s);
    cat_row->addWidget(apply_btn);
    cat_row->addStretch(1);
    rl->addLayout(cat_row);
    rl->addWidget(make_note(u"※ 지역을 추가할 때 이 게시판주소가 함께 저장됩니다. 비워두면 기본 게시판주소를 사용합니다."_s,
                            0, regions));
    auto *random = make_check(u"선택 목록 안에서 글 지역 랜덤 사용"_s, s.article_region_random_on, regions);
    random->setObjectName(u"article_region_random_on"_s);
    rl->addWidget(random);
    rl->addWidget(make_note(
        u"※ 여러 지역을 추가하면 등록할 때마다 선택 목록에서 지역을 골라 제목/본문에 반영합니다."_s, 0, regions));

    auto *list_row = new QHBoxLayout;
    auto *buttons = new QVBoxLayout;
    // Each tuple holds the button text, the action it triggers and its object name; the buttons
    // stack top to bottom beside the list.
    const QList<std::tuple<QString, Action, QString>> list_buttons{
        {u"현재 지역 추가"_s, Action::AddCurrentRegion, u"add_current_region"_s},
        {u"현재 범위 하위 전체 추가"_s, Action::AddRegionRange, u"add_region_range"_s},
        {u"선택 삭제"_s, Action::RemoveSelectedRegions, u"remove_selected_regions"_s},
        {u"전체 비우기"_s, Action::ClearRegions, u"clear_regions"_s}};
    for (const auto &[text, action, name] : list_buttons) {
        auto *b = make_action_button(text, router, action, regions);
        b->setObjectName(name);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    list_row->addLayout(buttons);
    list_ = new QListWidget(regions);
    list_->setObjectName(u"article_region_list"_s);
    // Extended selection allows several entries to be picked at once with Shift and Ctrl.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Row height is the font height plus 4 px, so the list is at least six rows tall plus 6 px of
    // frame.
    const int row_h = list_->fontMetrics().height() + 4;
    list_->setMinimumHeight(row_h * 6 + 6);
    list_row->addWidget(list_, 1);
    rl->addLayout(list_row);
    rl->addWidget(make_note(u"선택 목록이 비어 있으면 위 콤보박스의 단일 지역을 사용합니다. "
                            u"목록에 추가한 지역은 함께 저장된 카페 게시판주소로 이동해 등록됩니다."_s,
                            900, regions));
    lay->addWidget(regions, 1);

    // The list shows the default board address as a fallback, so it is rebuilt when the region
    // selection changes and also when that default changes; the call after the connections fills
    // it once at start.
    connect(&s, &AppState::article_regions_changed, this, &TabNaverRegions::refresh_article_region_list);
    connect(&s.naver_category_name, &Var::changed, this, &TabNaverRegions::refresh_article_region_list);
    refresh_article_region_list();
}

void TabNaverRegions::refresh_article_region_list()
{
    list_->clear();
    // The default address is stripped once and used for every region that has no address of its
    // own.
    const QString fallback = py_strip(state_.naver_category_name.get());
    for (const QString &entry : std::as_const(state_.selected_article_regions)) {
        // Entries are cleaned before lookup and display; entries that clean to empty are skipped,
        // while duplicates are each listed.
        const QString region = state_.clean_region(entry);
        if (region.isEmpty())
            continue;
        // value() yields an empty string for a region with no stored address, which then falls
        // back to the default.
        QString cat = py_strip(state_.article_region_category_by_region.value(region));
        if (cat.isEmpty())
            cat = fallback;
        // Example: region 강남구 with no address of its own and default board-a shows as '강남구  →
        // board-a'; when both addresses are empty it shows as '강남구'.
        list_->addItem(cat.isEmpty() ? region : region + u"  →  "_s + cat);
    }
}

} // namespace brevanta
