/*
 * Keeps widgets and state variables in step both ways. Each bind first sets the widget from the
 * variable, then writes user edits into the variable and copies the variable's changed signal back
 * to the widget only when the shown value differs, which stops the two from echoing each other.
 * The make_ factories create, bind and size a widget. set_char_width stores the character count in
 * a dynamic property so refresh_char_widths can recompute the minimum widths after a font change.
 */
#include "ui/widgets/bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QVariant>

namespace brevanta {

namespace {
// Dynamic property name; a widget carries it only after set_char_width, which is how
// refresh_char_widths finds the sized widgets.
constexpr const char CHAR_WIDTH_PROPERTY[] = "brevanta_chars";

// Editable combos show the value as edit text even when it is not an item. Read-only ones select
// the matching item, and findText gives -1 for a missing value, which clears the selection.
void select_in_combo(QComboBox *combo, const QString &value)
{
    if (combo->isEditable()) {
        if (combo->currentText() != value)
            combo->setEditText(value);
        return;
    }
    const int i = combo->findText(value);
    if (combo->currentIndex() != i)
        combo->setCurrentIndex(i);
}
} // namespace

// The guard matters: setText emits textChanged again, so without it every change from the variable
// would be written back into it.
void bind(QLineEdit *edit, TextVar &var)
{
    edit->setText(var.get());
    QObject::connect(edit, &QLineEdit::textChanged, &var, [&var](const QString &t) { var.set(t); });
    QObject::connect(&var, &Var::changed, edit, [edit, &var] {
        if (edit->text() != var.get())
            edit->setText(var.get());
    });
}

void bind(QLineEdit *edit, IntVar &var)
{
    edit->setText(var.text());
    // Every keystroke, including partial text such as "-", reaches the variable through set_text.
    QObject::connect(edit, &QLineEdit::textChanged, &var, [&var](const QString &t) { var.set_text(t); });
    QObject::connect(&var, &Var::changed, edit, [edit, &var] {
        if (edit->text() != var.text())
            edit->setText(var.text());
    });
}

void bind(QCheckBox *box, FlagVar &var)
{
    box->setChecked(var.get());
    QObject::connect(box, &QCheckBox::toggled, &var, [&var](bool on) { var.set(on); });
    // setChecked runs only on a real difference, so toggled does not fire back into the variable.
    QObject::connect(&var, &Var::changed, box, [box, &var] {
        if (box->isChecked() != var.get())
            box->setChecked(var.get());
    });
}

void bind(QComboBox *combo, TextVar &var)
{
    select_in_combo(combo, var.get());
    // textActivated fires only on a user's choice, not on setCurrentIndex, so select_in_combo
    // driven by the variable never loops back into it.
    if (combo->isEditable())
        QObject::connect(combo, &QComboBox::editTextChanged, &var, [&var](const QString &t) { var.set(t); });
    else
        QObject::connect(combo, &QComboBox::textActivated, &var, [&var](const QString &t) { var.set(t); });
    QObject::connect(&var, &Var::changed, combo, [combo, &var] { select_in_combo(combo, var.get()); });
}

QLineEdit *make_line_edit(TextVar &var, int chars, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    bind(e, var);
    set_char_width(e, chars);
    return e;
}

QLineEdit *make_int_edit(IntVar &var, int chars, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    bind(e, var);
    set_char_width(e, chars);
    return e;
}

QCheckBox *make_check(const QString &text, FlagVar &var, QWidget *parent)
{
    auto *c = new QCheckBox(text, parent);
    bind(c, var);
    return c;
}

QComboBox *make_combo(const QStringList &choices, TextVar &var, int chars, bool editable, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setEditable(editable);
    // Items go in before bind so select_in_combo can find the variable's value among them.
    c->addItems(choices);
    bind(c, var);
    set_char_width(c, chars);
    return c;
}

void set_char_width(QWidget *w, int chars)
{
    w->setProperty(CHAR_WIDTH_PROPERTY, chars);
    // The width of '0' in the current font. For example, 10 characters at 8 px give 80 + 16 = 96
    // px for a line edit and 80 + 40 = 120 px for a combo.
    const int per_char = w->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int extra = 16;
    if (qobject_cast<QComboBox *>(w))
        extra = 40; // the arrow button
    w->setMinimumWidth(per_char * chars + extra);
}

void refresh_char_widths(QWidget *root)
{
    // findChildren searches all descendants but not root itself, so a width remembered on root is
    // not recomputed.
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        const QVariant chars = w->property(CHAR_WIDTH_PROPERTY);
        if (chars.isValid())
            set_char_width(w, chars.toInt());
    }
}

} // namespace brevanta
