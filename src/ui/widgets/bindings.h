#pragma once
// Two-way bindings between widgets and the state variables, and widths in characters
// (the widths the layout is written in scale with the font zoom).

#include "core/state/vars.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace brevanta {

void bind(QLineEdit *edit, TextVar &var);
void bind(QLineEdit *edit, IntVar &var);
void bind(QCheckBox *box, FlagVar &var);
// A drop-down; editable ones write every typed change, read-only ones their selection.
void bind(QComboBox *combo, TextVar &var);

// Factories that create the widget, bind it and give it a width in characters.
QLineEdit *make_line_edit(TextVar &var, int chars, QWidget *parent = nullptr);
QLineEdit *make_int_edit(IntVar &var, int chars, QWidget *parent = nullptr);
QCheckBox *make_check(const QString &text, FlagVar &var, QWidget *parent = nullptr);
QComboBox *make_combo(const QStringList &choices, TextVar &var, int chars, bool editable = false,
                      QWidget *parent = nullptr);

// Width of a widget in average characters; remembered so the zoom can recompute it.
void set_char_width(QWidget *w, int chars);
// Recomputes every remembered width under root (after a font change).
void refresh_char_widths(QWidget *root);

} // namespace brevanta
