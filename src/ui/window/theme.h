#pragma once
// The window's look: Fusion with a light palette and primary-blue accents, Korean fonts
// ("Malgun Gothic" on Windows, Noto Sans CJK KR elsewhere, with fallbacks).

#include <QString>

class QApplication;

namespace brevanta {

inline constexpr char16_t THEME_PRIMARY[] = u"#2780e3";
inline constexpr char16_t THEME_WARNING[] = u"#ff7518";

// Fusion style, palette, style sheet and the base font (10 pt of the preferred family). Call once
// before any window exists; a failure leaves Qt's default look.
void apply_theme(QApplication &app);
// Colours, borders and paddings. Font sizes stay out of it: the font zoom sets fonts
// directly, which is far cheaper than re-applying a style sheet to every widget.
QString theme_style_sheet();
// The preferred font family for Korean text on this platform.
QString preferred_font_family();

} // namespace brevanta
