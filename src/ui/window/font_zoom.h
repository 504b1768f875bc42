#pragma once
// The font zoom: a scaling factor and points added to every named font, applied to the whole
// application: every widget of every open window, the widgets made later (the application
// font) and the widths written in characters. The level lasts for the session.

#include <QHash>
#include <QString>

#include <functional>

namespace brevanta {

class FontZoom final {
public:
    static constexpr double START_SCALE = 1.12;
    static constexpr int START_INC = 2;

    double SCALE_VALUE = START_SCALE;
    int INC_VALUE = START_INC;
    // Point sizes of the named fonts (default, text, menu, heading, fixed) read at start.
    QHash<QString, double> BASE_SIZES;

    // Reads the base sizes from the current application fonts, then applies.
    void init();
    // +1 / -1 from the menu: INC_VALUE within 0..12, SCALE_VALUE +-0.03 within 0.9..1.6.
    void change(int d);
    void reset();
    void apply();
    // Pixel size of a named font after the zoom.
    int pixel_size(const QString &font_name) const;

    // Called after every apply (the window recomputes widths in characters).
    std::function<void()> on_applied;
};

} // namespace brevanta
