#pragma once

#include "platform/VbColor.h"

#include <QColor>
#include <QPalette>

class QWidget;

// Colours and twips of the original forms on a Qt screen.
namespace platform {

// &HBBGGRR as it is; a system colour &H800000nn through the palette role that stands for it
// (5 window background -> Base, 15 button face -> Button, ...). An unknown system colour gives
// the palette's Base.
QColor toQColor(OleColor color, const QPalette &palette);
// The same against the application's palette.
QColor toQColor(OleColor color);

// 1440 twips to the inch, at the widget's logical DPI (15 twips per pixel at 96 dpi).
int twipsToPixelsX(int twips, const QWidget *widget);
int twipsToPixelsY(int twips, const QWidget *widget);
// Back again, for sizes a program stores in twips.
int pixelsToTwipsX(int pixels, const QWidget *widget);
int pixelsToTwipsY(int pixels, const QWidget *widget);

} // namespace platform
