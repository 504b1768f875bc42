/*
 * Gives the application its look in one call: apply_theme sets the Fusion style, a fixed light
 * palette, a base font from preferred_font_family and the style sheet from theme_style_sheet, in
 * that order. The palette covers what the sheet does not reach. The sheet's variant selectors key
 * on object names and on dynamic button properties, which other widgets must set to pick up those
 * looks.
 */
#include "ui/window/theme.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

// Walks the platform's wanted families in order and returns the first one the font database lists,
// so an installed earlier name always beats a later one. With none installed it keeps the family
// Qt already uses.
QString preferred_font_family()
{
#ifdef Q_OS_WIN
    const QStringList wanted{u"Malgun Gothic"_s, u"맑은 고딕"_s, u"Gulim"_s};
#else
    const QStringList wanted{u"Noto Sans CJK KR"_s, u"Noto Sans KR"_s, u"NanumGothic"_s, u"UnDotum"_s};
#endif
    const QStringList families = QFontDatabase::families();
    for (const QString &f : wanted)
        if (families.contains(f))
            return f;
    return QApplication::font().family();
}

void apply_theme(QApplication &app)
{
    // A null from the factory keeps the current style; the palette, font and sheet below still
    // apply.
    if (QStyle *fusion = QStyleFactory::create(u"Fusion"_s))
        app.setStyle(fusion);
    // Starts from a default-constructed palette, so roles not set here keep their defaults. The
    // two-argument setColor calls set a role in every colour group, while the three Disabled lines
    // change only the disabled group.
    QPalette p;
    p.setColor(QPalette::Window, QColor(u"#f8f9fa"_s));
    p.setColor(QPalette::WindowText, QColor(u"#373a3c"_s));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(u"#f1f3f5"_s));
    p.setColor(QPalette::Text, QColor(u"#373a3c"_s));
    p.setColor(QPalette::Button, QColor(u"#ffffff"_s));
    p.setColor(QPalette::ButtonText, QColor(u"#373a3c"_s));
    // Takes the accent from THEME_PRIMARY, so code that reads that constant matches the selection
    // colour.
    p.setColor(QPalette::Highlight, QColor(QString::fromUtf16(THEME_PRIMARY)));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, QColor(u"#373a3c"_s));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(u"#9aa0a6"_s));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(u"#9aa0a6"_s));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(u"#9aa0a6"_s));
    app.setPalette(p);
    // Set before the sheet, which names no font sizes, so this 10 pt base stays in force after the
    // sheet is applied.
    QFont f(preferred_font_family());
    f.setPointSizeF(10);
    app.setFont(f);
    app.setStyleSheet(theme_style_sheet());
}

// Returns the whole sheet as one literal. The [secondary="true"] and [danger="true"] rules take
// effect only on buttons whose dynamic property is set, and #noteLabel and #statusText only on
// labels with those object names.
QString theme_style_sheet()
{
    // Paddings follow the named look: roomy buttons and fields, tabs 14 x 8.
    QString css = uR"(
QMainWindow, QDialog { background: #f8f9fa; }
QGroupBox { border: 1px solid #d5dbe1; border-radius: 4px; margin-top: 1.3em; padding: 8px 8px 6px 8px;
            background: #ffffff; font-weight: 600; color: #2780e3; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QLabel { padding: 2px; background: transparent; }
QLabel#noteLabel { color: #6c757d; }
QLabel#statusText { color: #ff7518; font-weight: 600; }
QPushButton { background: #2780e3; color: white; border: 1px solid #1f6bbf; border-radius: 3px;
              padding: 5px 12px; }
QPushButton:hover { background: #1d6fc9; }
QPushButton:pressed { background: #1a5fae; }
QPushButton:disabled { background: #a9c8ee; border-color: #a9c8ee; color: #eef4fb; }
QPushButton[secondary="true"] { background: #e9ecef; color: #373a3c; border-color: #ced4da; }
QPushButton[secondary="true"]:hover { background: #dde2e6; }
QPushButton[danger="true"] { background: #d9534f; border-color: #c9302c; }
QPushButton[danger="true"]:disabled { background: #eeb3b1; border-color: #eeb3b1; }
QLineEdit, QComboBox, QPlainTextEdit, QTextEdit, QListWidget {
    border: 1px solid #ced4da; border-radius: 3px; background: white; selection-background-color: #2780e3; }
QLineEdit, QComboBox { padding: 3px 6px; }
QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus, QListWidget:focus { border-color: #2780e3; }
QLineEdit:disabled { background: #e9ecef; }
QCheckBox { padding: 2px; spacing: 6px; }
QTabWidget::pane { border: 1px solid #d5dbe1; background: #f8f9fa; top: -1px; }
QTabBar::tab { background: #e9ecef; color: #373a3c; padding: 8px 14px; border: 1px solid #d5dbe1;
               border-bottom: none; margin-right: 2px; border-top-left-radius: 3px; border-top-right-radius: 3px; }
QTabBar::tab:selected { background: #2780e3; color: white; }
QProgressBar { border: 1px solid #ced4da; border-radius: 3px; background: white; text-align: center;
               max-height: 14px; }
QProgressBar::chunk { background: #2780e3; }
QStatusBar { background: #eef2f6; }
QMenuBar { background: #ffffff; border-bottom: 1px solid #d5dbe1; }
QMenuBar::item:selected, QMenu::item:selected { background: #2780e3; color: white; }
)"_s;
    return css;
}

} // namespace brevanta
