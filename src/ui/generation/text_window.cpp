/*
 * Opens a modeless dialog that shows a preview page's text in an editable area; the dialog is
 * deleted when closed, so the returned pointer dangles after that. The copy button copies the
 * current text, edits included, and reports it through hooks.info.
 */
#include "ui/generation/text_window.h"

#include "content/particles.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

QWidget *open_text_window(const TextWindowPage &page, const UiHooks &hooks, QWidget *parent)
{
    auto *w = new QDialog(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(page.title);
    w->resize(860, 720);
    auto *lay = new QVBoxLayout(w);
    if (!page.description.isEmpty()) {
        auto *desc = new QLabel(page.description, w);
        desc->setWordWrap(true);
        lay->addWidget(desc);
    }
    auto *area = new QPlainTextEdit(w);
    area->setObjectName(u"prompt_text"_s);
    area->setPlainText(page.text);
    lay->addWidget(area, 1);
    auto *row = new QHBoxLayout;
    auto *copy = new QPushButton(u"클립보드 복사"_s, w);
    auto *close = new QPushButton(u"닫기"_s, w);
    // The lambda captures its own copies of the hooks and the page title, so it does not depend on
    // page once this function returns.
    QObject::connect(copy, &QPushButton::clicked, w, [area, hooks, title = page.title] {
        QString text = area->toPlainText();
        // Only one trailing newline is dropped; other whitespace stays as typed.
        if (text.endsWith(u'\n'))
            text.chop(1);
        QGuiApplication::clipboard()->setText(text);
        hooks.info(u"복사 완료"_s, with_particle(title, u"를"_s) + u" 클립보드에 복사했습니다."_s);
    });
    QObject::connect(close, &QPushButton::clicked, w, &QWidget::close);
    row->addWidget(copy);
    row->addStretch(1);
    row->addWidget(close);
    lay->addLayout(row);
    w->show();
    return w;
}

} // namespace brevanta
