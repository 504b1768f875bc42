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
    const int text_px = pixel_size(u"text"_s);
    const int heading_px = pixel_size(u"heading"_s);
    QFont text = QApplication::font();
    text.setPixelSize(text_px);
    QApplication::setFont(text); // widgets made from now on
    QApplication::setFont(text, "QMenu");
    QApplication::setFont(text, "QMenuBar");
    // Under the application style sheet an open widget keeps the font it was polished with, so
    // each one gets its size here. Only the size changes: family and weight stay its own, so
    // bold captions stay bold. Group captions take the heading size.
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        const int px = qobject_cast<QGroupBox *>(w) ? heading_px : text_px;
        QFont f = w->font();
        if (f.pixelSize() == px)
            continue;
        f.setPixelSize(px);
        w->setFont(f);
    }
    if (on_applied)
        on_applied();
}

} // namespace brevanta
