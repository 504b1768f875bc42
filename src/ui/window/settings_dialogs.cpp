/*
 * Builds the two settings dialogs on an AppState reference. Check boxes and single-line fields are
 * bound to state variables as they are created, so edits apply at once. The advanced dialog's
 * multi-line selector boxes instead start from a copy of their variable's text and are paired with
 * it in boxes_. apply() writes those pairs back and closes. Closing without apply discards box
 * edits. Both dialogs delete themselves when closed.
 */
#include "ui/window/settings_dialogs.h"

#include "common/text.h"
#include "ui/widgets/bindings.h"
#include "ui/window/tab_common.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

NaverSettingsDialog::NaverSettingsDialog(AppState &s, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"네이버 설정(간단)"_s);
    // Deleted on close, so each menu opening builds a fresh dialog from the current state.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(560, 300);
    auto *lay = new QVBoxLayout(this);
    auto *mode = make_check(u"네이버 수동 로그인 모드 사용"_s, s.naver_blog_mode, this);
    mode->setObjectName(u"naver_blog_mode"_s);
    lay->addWidget(mode);
    auto *form = new QFormLayout;
    // Each tuple is label, bound variable and object name; the names let the fields be found by
    // name.
    const QList<std::tuple<QString, TextVar *, QString>> fields{
        {u"시작 URL"_s, &s.naver_start_url, u"naver_start_url"_s},
        {u"카페 ID"_s, &s.naver_blog_id, u"naver_blog_id"_s},
        {u"게시판주소"_s, &s.naver_category_name, u"naver_category_name"_s}};
    for (const auto &[label, var, name] : fields) {
        auto *e = make_line_edit(*var, 44, this);
        e->setObjectName(name);
        form->addRow(label, e);
    }
    lay->addLayout(form);
    auto *random = make_check(u"선택 범위 안에서 글 지역 랜덤 사용"_s, s.article_region_random_on, this);
    random->setObjectName(u"article_region_random_on"_s);
    lay->addWidget(random);
    lay->addWidget(
        make_note(u"※ 네이버 모드에서는 기존 사이트 로그인/게시판 정보와 지역 매핑을 사용하지 않습니다."_s, 520, this));
    lay->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *close = new QPushButton(u"닫기"_s, this);
    close->setObjectName(u"close"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(close);
    lay->addLayout(bottom);
}

AdvancedSettingsDialog::AdvancedSettingsDialog(AppState &s, QWidget *parent) : QDialog(parent), state_(s)
{
    setWindowTitle(u"고급 설정"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(820, 740);
    auto *lay = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);

    auto *chrome = new QWidget(tabs);
    auto *cf = new QFormLayout(chrome);
    cf->setContentsMargins(12, 12, 12, 12);
    // Line edits and the check box here are bound directly, unlike the selector boxes below.
    auto *binary = make_line_edit(s.chrome_binary, 60, chrome);
    binary->setObjectName(u"chrome_binary"_s);
    cf->addRow(u"Chrome Binary 경로 (선택)"_s, binary);
    auto *udd = make_line_edit(s.user_data_dir, 60, chrome);
    udd->setObjectName(u"user_data_dir"_s);
    cf->addRow(u"User Data Dir (선택)"_s, udd);
    auto *auto_match = make_check(u"크롬 업데이트 시 드라이버 자동 맞춤"_s, s.driver_auto_match, chrome);
    auto_match->setObjectName(u"driver_auto_match"_s);
    cf->addRow(QString(), auto_match);
    tabs->addTab(chrome, u"크롬/프로필"_s);

    auto *scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    auto *sel = new QWidget(scroll);
    auto *sf = new QFormLayout(sel);
    sf->setContentsMargins(12, 12, 12, 12);
    const QList<std::tuple<QString, TextVar *, QString>> lines{
        {u"로그인 ID 셀렉터"_s, &s.sel_uid, u"sel_uid"_s},
        {u"로그인 PW 셀렉터"_s, &s.sel_pw, u"sel_pw"_s},
        {u"로그인 버튼 셀렉터"_s, &s.sel_lbtn, u"sel_lbtn"_s},
        {u"쓰기 버튼 셀렉터"_s, &s.sel_wbtn, u"sel_wbtn"_s},
        {u"제목 입력 셀렉터"_s, &s.sel_title, u"sel_title"_s}};
    for (const auto &[label, var, name] : lines) {
        auto *e = make_line_edit(*var, 50, sel);
        e->setObjectName(name);
        sf->addRow(label, e);
    }
    const QList<std::tuple<QString, TextVar *, QString, int>> boxes{
        {u"등록 버튼 셀렉터(여러 줄)"_s, &s.sel_submit, u"sel_submit"_s, 5},
        {u"본문 textarea 셀렉터(여러 줄)"_s, &s.sel_tareas, u"sel_tareas"_s, 5},
        {u"iframe 셀렉터(여러 줄)"_s, &s.sel_iframes, u"sel_iframes"_s, 4},
        {u"contenteditable/body 셀렉터(여러 줄)"_s, &s.sel_editables, u"sel_editables"_s, 4},
        {u"파일 업로드 입력 셀렉터(여러 줄)"_s, &s.sel_file_inputs, u"sel_file_inputs"_s, 4}};
    for (const auto &[label, var, name, rows] : boxes) {
        // Starts from a copy of the variable's text; typing changes only the box until apply runs.
        auto *e = new QPlainTextEdit(var->get(), sel);
        e->setObjectName(name);
        // Height in lines plus 12 px. Example: a 17 px line spacing and 5 rows give 97 px, taken
        // from the font at construction time.
        e->setFixedHeight(e->fontMetrics().lineSpacing() * rows + 12);
        sf->addRow(label, e);
        // The pair ties each box to its variable for apply; the pointers are valid only while the
        // dialog lives.
        boxes_.append({e, var});
    }
    scroll->setWidget(sel);
    tabs->addTab(scroll, u"셀렉터"_s);
    lay->addWidget(tabs, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *apply_btn = new QPushButton(u"적용"_s, this);
    apply_btn->setObjectName(u"apply"_s);
    connect(apply_btn, &QPushButton::clicked, this, &AdvancedSettingsDialog::apply);
    auto *close = new QPushButton(u"닫기"_s, this);
    close->setObjectName(u"close"_s);
    close->setProperty("secondary", true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(apply_btn);
    bottom->addWidget(close);
    lay->addLayout(bottom);
}

void AdvancedSettingsDialog::apply()
{
    // Only the multi-line boxes are written here; the bound fields already hold their values.
    for (const Box &b : std::as_const(boxes_))
        b.var->set(py_strip(b.edit->toPlainText()));
    // Closing deletes the dialog, so boxes_ is not used after this.
    close();
}

} // namespace brevanta
