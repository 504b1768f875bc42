#include "ui/window/font_zoom.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>

#include <algorithm>
#include <cmath>

namespace brevanta {

using namespace Qt::Literals::StringLiterals;

void FontZoom::init()
{
    SCALE_VALUE = START_SCALE;
    INC_VALUE = START_INC;
    const double text = QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 10.0;
    const double fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF();
    BASE_SIZES = {{u"default"_s, text}, {u"text"_s, text}, {u"menu"_s, text},
                  {u"heading"_s, text + 1}, {u"fixed"_s, fixed > 0 ? fixed : text}};
    apply();
}

void FontZoom::change(int d)
{
    INC_VALUE = std::clamp(INC_VALUE + d, 0, 12);
    const double scaled = d > 0 ? SCALE_VALUE + 0.03 : SCALE_VALUE - 0.03;
    // Rounded to the step so repeated clicks land exactly on the bounds.
    SCALE_VALUE = std::clamp(std::round(scaled * 100.0) / 100.0, 0.9, 1.6);
    apply();
}

void FontZoom::reset()
{
    SCALE_VALUE = START_SCALE;
    INC_VALUE = START_INC;
    apply();
}

int FontZoom::pixel_size(const QString &font_name) const
{
    // The scaling factor is pixels per point, as with the Tk-style named fonts.
    const double base = BASE_SIZES.value(font_name, 10.0);
    return std::max(6, int(std::lround((base + INC_VALUE) * SCALE_VALUE)));
}

void FontZoom::apply()
{
    if (!qApp)
        return;
    QFont text = QApplication::font();
    text.setPixelSize(pixel_size(u"text"_s));
    QApplication::setFont(text);
    QFont menu = text; // the menus take the text font's family, size and weight
    QApplication::setFont(menu, "QMenu");
    QApplication::setFont(menu, "QMenuBar");
    // Group captions take the heading font; under the application style sheet the widgets
    // inside a group keep the application font.
    QFont heading = text;
    heading.setPixelSize(pixel_size(u"heading"_s));
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setFont(heading);
    if (on_applied)
        on_applied();
}

} // namespace brevanta
