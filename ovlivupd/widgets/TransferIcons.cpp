/*
 * Draws the transfer window's state pictures at run time instead of loading picture files. Each
 * key picks either the globe or the monitor drawing, and a fill for it. The drawing is painted
 * antialiased on a transparent 32 by 32 pixmap. Both drawers use the same fixed coordinate frame,
 * so each picture fills the square the dialogs' 32 by 32 labels expect.
 */
#include "ovlivupd/widgets/TransferIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ovlivupd {
namespace {

// Side of the pixmap. The drawing coordinates below are fixed numbers laid out for this size, so
// changing Size alone would not scale the pictures.
constexpr int Size = 32;

// The screen fill is a QBrush, so a gradient works as well as a plain colour. The frame is a
// rounded rectangle, the screen is inset 3 pixels inside it, and the stand and foot sit below it.
void drawMonitor(QPainter &p, const QBrush &screen)
{
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(2, 3, 28, 21), 3, 3);
    p.setBrush(screen);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(5, 6, 22, 15));
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(13, 24, 6, 3));
    p.drawRoundedRect(QRectF(8, 27, 16, 3), 1, 1);
}

// The outline is a darker shade of the fill. The translucent white meridian, axis and parallels
// are drawn over it with no brush, so the fill shows through.
void drawGlobe(QPainter &p, const QColor &colour)
{
    const QRectF ball(3, 3, 26, 26);
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(colour);
    p.drawEllipse(ball);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 190), 1.2));
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    p.drawLine(QPointF(5.5, 9.5), QPointF(26.5, 9.5));
    p.drawLine(QPointF(5.5, 22.5), QPointF(26.5, 22.5));
}

} // namespace

QPixmap TransferIcon(const QString &key)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("netgreen")) {
        drawGlobe(p, QColor(40, 170, 60));
    } else if (key == QLatin1String("netblue")) {
        drawGlobe(p, QColor(40, 110, 220));
    } else if (key == QLatin1String("grey")) {
        drawMonitor(p, QColor(150, 150, 150));
    } else if (key == QLatin1String("darkgreen")) {
        drawMonitor(p, QColor(0, 100, 0));
    } else if (key == QLatin1String("green")) {
        drawMonitor(p, QColor(60, 200, 80));
    } else if (key == QLatin1String("rainbow")) {
        // The gradient runs diagonally across the screen rectangle, from (5,6) to (27,21). i / 5.0
        // spreads the six stops evenly at 0, 0.2, 0.4, 0.6, 0.8 and 1.
        QLinearGradient rainbow(5, 6, 27, 21);
        const QColor stops[] = { Qt::red, QColor(255, 165, 0), Qt::yellow, Qt::green, Qt::blue, QColor(128, 0, 160) };
        for (int i = 0; i < 6; ++i)
            rainbow.setColorAt(i / 5.0, stops[i]);
        drawMonitor(p, rainbow);
    } else if (key == QLatin1String("pink")) {
        drawMonitor(p, QColor(255, 150, 200));
    } else if (key == QLatin1String("blue")) {
        drawMonitor(p, QColor(70, 140, 255));
    } else if (key == QLatin1String("darkblue")) {
        drawMonitor(p, QColor(20, 40, 140));
    } else if (key == QLatin1String("closed")) {
        drawMonitor(p, QColor(30, 30, 30));
    } else {
        // Any other key returns a null pixmap. A label given it shows nothing.
        return {};
    }
    return pixmap;
}

} // namespace ovlivupd
