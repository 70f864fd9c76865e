/*
 * Draws every station-state picture in code instead of loading image files. Each picture is a 16 x
 * 16 monitor with a coloured screen, and some have a mark painted over the screen. The results are
 * stored under the key StationPictureKey gives for each state constant. drawStation paints the
 * frame, the screen and the stand, and then runs the mark. drawLock and drawText are marks shared
 * by several pictures, and the rest are inline lambdas.
 */
#include "ovpro/window/StationPictures.h"

#include "ovpro/window/OneWinRules.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace ovpro {
namespace {

using namespace ovpro::onewin;

// A 16 x 16 station picture: a monitor whose screen says what the station is doing.
QPixmap drawStation(const QColor &screen, const std::function<void(QPainter &)> &mark = {})
{
    QPixmap pixmap(16, 16);
    // A transparent fill lets the background show at the rounded corners and around the stand.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(200, 200, 200));
    // The half-pixel offsets place the 1-pixel pen on pixel centres, so the frame's edges stay
    // crisp under antialiasing. The frame spans x 0.5 to 15.5 and y 1.5 to 12.5.
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 11), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    // The screen, x 2 to 14 and y 3 to 11, sits inside the frame. The marks and the text are laid
    // out in this same area.
    p.drawRect(QRectF(2, 3, 12, 8));
    p.setBrush(QColor(90, 90, 90));
    // The neck covers y 12.5 to 14 and the base covers y 14 to 15.5, so the stand ends within the
    // 16 rows.
    p.drawRect(QRectF(6, 12.5, 4, 1.5));
    p.drawRect(QRectF(4, 14, 8, 1.5));
    // The mark is painted last, so it lies over the screen colour.
    if (mark)
        mark(p);
    return pixmap;
}

void drawLock(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt measures angles in sixteenths of a degree, so 180 * 16 draws the upper half circle of the
    // 4-pixel box at y 3.5 to 7.5. That arc ends at y 5.5, where the lock body below begins.
    p.drawArc(QRectF(6, 3.5, 4, 4), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawRect(QRectF(5, 5.5, 6, 4.5));
}

void drawText(QPainter &p, const QString &text, const QColor &colour)
{
    QFont f = p.font();
    // An 8-pixel font fits the 8-pixel-high screen area that the text is centred in.
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(2, 3, 12, 8), Qt::AlignCenter, text);
}

} // namespace

QHash<QString, QPixmap> StationPictures()
{
    QHash<QString, QPixmap> pictures;
    const QColor off(70, 70, 70);
    const QColor blue(60, 110, 220);
    const QColor green(50, 170, 80);
    pictures.insert(StationPictureKey(picNotUsed), drawStation(off));
    // The two lines cross from corner to corner of the area x 5 to 11, y 4.5 to 9.5, inside the
    // screen.
    pictures.insert(StationPictureKey(picDisconnect), drawStation(QColor(230, 120, 30), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(5, 4.5), QPointF(11, 9.5));
        p.drawLine(QPointF(11, 4.5), QPointF(5, 9.5));
    }));
    pictures.insert(StationPictureKey(picActive), drawStation(blue));
    // A clock mark: a circle 6 pixels wide centred at (8, 7), with one hand from the centre up to
    // y 5 and one to the right as far as x 9.5.
    pictures.insert(StationPictureKey(picActiveB4), drawStation(green, [](QPainter &p) {
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 4, 6, 6));
        p.drawLine(QPointF(8, 5), QPointF(8, 7));
        p.drawLine(QPointF(8, 7), QPointF(9.5, 7));
    }));
    pictures.insert(StationPictureKey(picActiveCode),
        drawStation(QColor(140, 80, 190), [](QPainter &p) { drawText(p, QStringLiteral("#"), Qt::white); }));
    pictures.insert(StationPictureKey(picUnknown),
        drawStation(QColor(240, 220, 90), [](QPainter &p) { drawText(p, QStringLiteral("?"), QColor(60, 60, 60)); }));
    pictures.insert(StationPictureKey(picActiveAdmin),
        drawStation(QColor(200, 60, 60), [](QPainter &p) { drawText(p, QStringLiteral("A"), Qt::white); }));
    pictures.insert(StationPictureKey(picActiveReq),
        drawStation(blue, [](QPainter &p) { drawText(p, QStringLiteral("!"), QColor(250, 210, 60)); }));
    // A shield outline traced clockwise from its top point at (8, 3.5) down to its tip at (8,
    // 10.5), then filled with no pen.
    pictures.insert(StationPictureKey(picNotUsedShielded), drawStation(off, [](QPainter &p) {
        QPainterPath shield;
        shield.moveTo(8, 3.5);
        shield.lineTo(11, 4.5);
        shield.lineTo(10.5, 8);
        shield.lineTo(8, 10.5);
        shield.lineTo(5.5, 8);
        shield.lineTo(5, 4.5);
        shield.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 170, 255));
        p.drawPath(shield);
    }));
    // The two ready-to-pay pictures differ only in screen colour, blue or green, and share
    // drawLock as their mark.
    pictures.insert(StationPictureKey(picReadyToPay), drawStation(blue, drawLock));
    pictures.insert(StationPictureKey(picReadyToPayB4), drawStation(green, drawLock));
    return pictures;
}

} // namespace ovpro
