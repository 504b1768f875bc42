/*
 * Builds the generate tab from top to bottom: the generate button with two toggles, the image
 * folder rows, the AI image and OpenAI groups side by side, and the preview with the dry-run
 * switch, title and body. Each input binds to an AppState variable through the binding helpers,
 * and the generate button sends Action::Generate through the router. The class keeps only the
 * generate button, title edit, body editor and API key edit, which the window reads back through
 * the accessors.
 */
#include "ui/window/tab_generate.h"

#include "common/app_constants.h"
#include "ui/widgets/bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

TabGenerate::TabGenerate(const TabContext &ctx, QWidget *parent) : QWidget(parent)
{
    AppState &s = ctx.state;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(8);

    auto *top = new QHBoxLayout;
    // The button only triggers Action::Generate; the generating itself runs wherever the router's
    // actions are handled.
    generate_ = make_action_button(u"글 생성(선택 글지역 기준)"_s, ctx.actions, Action::Generate, this);
    generate_->setObjectName(u"generate"_s);
    top->addWidget(generate_);
    top->addSpacing(8);
    auto *region_only = make_check(u"지역만 고정 + 글생성 시 나머지 전체 랜덤"_s, s.region_only_random_on, this);
    region_only->setObjectName(u"region_only_random_on"_s);
    top->addWidget(region_only);
    auto *strict = make_check(u"제목에 '에어컨가스충전' 꼭 포함"_s, s.strict_title_keyword, this);
    strict->setObjectName(u"strict_title_keyword"_s);
    top->addWidget(strict);
    top->addStretch(1);
    lay->addLayout(top);

    // ---- image folders ----
    auto *folders = new QGroupBox(u"이미지 폴더"_s, this);
    auto *fg = new QGridLayout(folders);
    fg->setVerticalSpacing(4);
    // Each tuple holds the row label, the state variable the edit binds to, and the object name;
    // the browse button's name is that name with a browse_ prefix.
    const QList<std::tuple<QString, TextVar *, QString>> dirs{
        {u"상단이미지 폴더"_s, &s.top_image_dir, u"top_image_dir"_s},
        {u"추가이미지 폴더"_s, &s.extra_image_dir, u"extra_image_dir"_s}};
    int row = 0;
    for (const auto &[label, var, name] : dirs) {
        fg->addWidget(new QLabel(label, folders), row, 0);
        auto *edit = make_line_edit(*var, 60, folders);
        edit->setObjectName(name);
        fg->addWidget(edit, row, 1);
        auto *find = new QPushButton(u"찾기"_s, folders);
        find->setObjectName(u"browse_"_s + name);
        find->setProperty("secondary", true);
        // The browse callback is copied per row and the target is a pointer into the state, so
        // each button writes only its own folder variable; an empty callback makes the click do
        // nothing.
        auto browse = ctx.browse_dir;
        TextVar *target = var;
        connect(find, &QPushButton::clicked, this, [browse, target] {
            if (browse)
                browse(*target);
        });
        fg->addWidget(find, row, 2);
        ++row;
    }
    // Only the edit column stretches, so the labels and 찾기 buttons keep their natural width.
    fg->setColumnStretch(1, 1);
    lay->addWidget(folders);

    // ---- AI pictures | extra count + OpenAI, side by side to keep the preview tall ----
    auto *middle = new QHBoxLayout;
    middle->setSpacing(10);
    auto *ai = new QGroupBox(u"AI 이미지 생성"_s, this);
    auto *ag = new QGridLayout(ai);
    ag->setVerticalSpacing(4);
    auto *ai_on = make_check(u"등록 시 AI 이미지 JPG 1~2장 자동 생성"_s, s.ai_image_on, ai);
    ai_on->setObjectName(u"ai_image_on"_s);
    // The checkbox spans all four columns; the rows below each pair a label with a control twice.
    ag->addWidget(ai_on, 0, 0, 1, 4);
    ag->addWidget(new QLabel(u"이미지 모델"_s, ai), 1, 0);
    auto *model = make_combo(OPENAI_IMAGE_MODEL_CHOICES, s.ai_image_model, 18, true, ai);
    model->setObjectName(u"ai_image_model"_s);
    ag->addWidget(model, 1, 1);
    ag->addWidget(new QLabel(u"스타일"_s, ai), 1, 2);
    auto *style = make_combo({u"실사형"_s, u"깔끔형"_s, u"카페형"_s}, s.ai_image_style, 8, false, ai);
    style->setObjectName(u"ai_image_style"_s);
    ag->addWidget(style, 1, 3);
    ag->addWidget(new QLabel(u"품질"_s, ai), 2, 0);
    auto *quality = make_combo({u"low"_s, u"medium"_s, u"high"_s}, s.ai_image_quality, 8, false, ai);
    quality->setObjectName(u"ai_image_quality"_s);
    ag->addWidget(quality, 2, 1);
    ag->addWidget(new QLabel(u"크기"_s, ai), 2, 2);
    auto *size = make_combo({u"1024x1024"_s, u"1024x1536"_s, u"1536x1024"_s}, s.ai_image_size, 10, false, ai);
    size->setObjectName(u"ai_image_size"_s);
    ag->addWidget(size, 2, 3);
    ag->addWidget(new QLabel(u"장수"_s, ai), 3, 0);
    auto *count = new QHBoxLayout;
    auto *ai_min = make_int_edit(s.ai_image_min, 5, ai);
    ai_min->setObjectName(u"ai_image_min"_s);
    auto *ai_max = make_int_edit(s.ai_image_max, 5, ai);
    ai_max->setObjectName(u"ai_image_max"_s);
    count->addWidget(ai_min);
    count->addWidget(new QLabel(u"~"_s, ai));
    count->addWidget(ai_max);
    count->addStretch(1);
    // The min ~ max edits share one layout that spans the three columns to the right of the label.
    ag->addLayout(count, 3, 1, 1, 3);
    ag->addWidget(make_note(u"글생성/프롬프트는 이미지 명령어만 만들고, 등록 시에만 JPG 이미지를 실제 생성합니다."_s,
                            440, ai),
                  4, 0, 1, 4);
    // Both halves of the middle row get stretch 1, so they split the width evenly.
    middle->addWidget(ai, 1);

    auto *right = new QVBoxLayout;
    auto *extra = new QGroupBox(u"추가 이미지 랜덤 개수"_s, this);
    auto *eg = new QHBoxLayout(extra);
    eg->addWidget(new QLabel(u"최소"_s, extra));
    auto *emin = make_int_edit(s.extra_min, 5, extra);
    emin->setObjectName(u"extra_min"_s);
    eg->addWidget(emin);
    eg->addSpacing(8);
    eg->addWidget(new QLabel(u"최대"_s, extra));
    auto *emax = make_int_edit(s.extra_max, 5, extra);
    emax->setObjectName(u"extra_max"_s);
    eg->addWidget(emax);
    eg->addStretch(1);
    right->addWidget(extra);

    auto *oai = new QGroupBox(u"OpenAI 글작성(선택)"_s, this);
    auto *og = new QGridLayout(oai);
    og->setVerticalSpacing(4);
    auto *use = make_check(u"OpenAI 사용"_s, s.use_openai, oai);
    use->setObjectName(u"use_openai"_s);
    og->addWidget(use, 0, 0, 1, 2);
    og->addWidget(new QLabel(u"API Key"_s, oai), 1, 0);
    api_key_ = make_line_edit(s.openai_key, 36, oai);
    api_key_->setObjectName(u"openai_key"_s);
    // Password echo hides the key while it is typed; the style sheet picks the mask character.
    api_key_->setEchoMode(QLineEdit::Password);
    api_key_->setStyleSheet(u"lineedit-password-character: 42;"_s); // "*"
    og->addWidget(api_key_, 1, 1);
    og->addWidget(new QLabel(u"모델"_s, oai), 2, 0);
    auto *text_model = make_combo(OPENAI_MODEL_CHOICES, s.openai_model, 16, false, oai);
    text_model->setObjectName(u"openai_model"_s);
    // The model combo is left-aligned in its cell instead of filling the column.
    og->addWidget(text_model, 2, 1, Qt::AlignLeft);
    og->addWidget(make_note(u"비용안전 모드: 글 생성 모델은 gpt-5.4-mini로 고정"_s, 0, oai), 3, 0, 1, 2);
    right->addWidget(oai);
    middle->addLayout(right, 1);
    lay->addLayout(middle);

    // ---- preview ----
    auto *dry = make_check(u"드라이런(제출하지 않고 에디터까지 입력만)"_s, s.dry_run, this);
    dry->setObjectName(u"dry_run"_s);
    lay->addWidget(dry);
    auto *title_row = new QHBoxLayout;
    title_row->addWidget(new QLabel(u"제목"_s, this));
    // The title edit is bound to title_var, while the body editor is bound to no variable and is
    // reached only through body_text().
    title_ = make_line_edit(s.title_var, 20, this);
    title_->setObjectName(u"title"_s);
    title_row->addWidget(title_, 1);
    lay->addLayout(title_row);
    body_ = new QPlainTextEdit(this);
    body_->setObjectName(u"body_text"_s);
    // 16 lines when there is room; the window's fixed height may give it less.
    const int line = body_->fontMetrics().lineSpacing();
    // The body is at least six text lines tall; the expanding policy and stretch factor 1 give it
    // all the height left after the groups above.
    body_->setMinimumHeight(line * 6);
    body_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lay->addWidget(body_, 1);
}

} // namespace brevanta
