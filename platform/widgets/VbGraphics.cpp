/*
 * Converts colour values and twip measures for Qt widgets. A plain colour is unpacked from its
 * bytes, and a system colour is mapped to a palette role. Twips convert at the widget's logical
 * DPI, rounding to the nearest whole unit.
 */
#include "platform/widgets/VbGraphics.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace platform {

QColor toQColor(OleColor color, const QPalette &palette)
{
    if (!vbcolor::isSystem(color))
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    switch (color) {
    case vbcolor::ActiveTitleBar:
        return palette.color(QPalette::Highlight);
    case vbcolor::WindowBackground:
        return palette.color(QPalette::Base);
    case vbcolor::InactiveBorder:
        return palette.color(QPalette::Mid);
    case vbcolor::ButtonFace:
        return palette.color(QPalette::Button);
    case vbcolor::Button3DLight:
        return palette.color(QPalette::Light);
    case vbcolor::InfoBackground:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Base);
    }
}

QColor toQColor(OleColor color)
{
    return toQColor(color, QApplication::palette());
}

int twipsToPixelsX(int twips, const QWidget *widget)
{
    // At 96 dpi, 1440 twips give 96 px and 15 twips give 1 px. std::lround rounds halves away from
    // zero.
    return int(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

int twipsToPixelsY(int twips, const QWidget *widget)
{
    return int(std::lround(twips * widget->logicalDpiY() / 1440.0));
}

int pixelsToTwipsX(int pixels, const QWidget *widget)
{
    // Each direction rounds on its own, so converting to pixels and back can differ from the
    // starting twips.
    return int(std::lround(pixels * 1440.0 / widget->logicalDpiX()));
}

int pixelsToTwipsY(int pixels, const QWidget *widget)
{
    return int(std::lround(pixels * 1440.0 / widget->logicalDpiY()));
}

} // namespace platform
