/*
 * Draws the members program's pictures at any square size from plain shapes. MemberPicture picks
 * the shapes by key: a question mark in a circle, two people, a grey person with a question mark,
 * or a single person. A person may carry a round badge in its lower right corner. MemberListIcons
 * builds the list icons from the same drawing at two sizes. Any key not handled draws a plain
 * green person.
 */
#include "ovmemdb/widgets/MemDBPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace ovmemdb {
namespace {

// A head and shoulders in the colour given, within the rectangle.
void drawPerson(QPainter &p, const QRectF &r, const QColor &colour)
{
    // The outline is a darker shade of the fill. Its width is a sixteenth of the width, but at
    // least one pixel: a 31-wide rectangle gets about 1.94.
    const QColor outline = colour.darker(170);
    p.setPen(QPen(outline, std::max(1.0, r.width() / 16)));
    p.setBrush(colour);
    // The head is 42% of the width wide and round, centred across, with its top 6% down.
    const qreal headSize = r.width() * 0.42;
    p.drawEllipse(QRectF(r.center().x() - headSize / 2, r.top() + r.height() * 0.06, headSize, headSize));
    QPainterPath body;
    // The shoulders ellipse starts 52% down and is 90% of the height tall, so its centre lies near
    // the bottom. Only its upper half is drawn.
    const QRectF shoulders(
        r.left() + r.width() * 0.12, r.top() + r.height() * 0.52, r.width() * 0.76, r.height() * 0.9);
    // The path starts at the bottom left. The arc joins it from the ellipse's left end, goes
    // clockwise over the top to the right end, and the path closes along the bottom edge.
    body.moveTo(shoulders.left(), r.bottom() - 0.5);
    body.arcTo(shoulders, 180, -180);
    body.lineTo(shoulders.right(), r.bottom() - 0.5);
    body.closeSubpath();
    p.drawPath(body);
}

} // namespace

QPixmap MemberPicture(const QString &key, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing area is inset by half a pixel, so strokes along the edge are not cut in half by
    // antialiasing.
    const QRectF whole(0.5, 0.5, size - 1.0, size - 1.0);
    const QColor green(70, 160, 90);
    const QColor red(210, 60, 50);
    const QColor grey(150, 150, 150);
    if (key == QLatin1String("help")) {
        p.setPen(QPen(QColor(30, 80, 160), std::max(1.0, size / 16.0)));
        p.setBrush(QColor(70, 130, 210));
        p.drawEllipse(whole.adjusted(size * 0.08, size * 0.08, -size * 0.08, -size * 0.08));
        QFont font = p.font();
        // The question mark is two thirds of the size, but never under 8 pixels: 16 gives 10 and
        // 64 gives 42.
        font.setPixelSize(std::max(8, size * 2 / 3));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(whole, Qt::AlignCenter, QStringLiteral("?"));
    } else if (key == QLatin1String("group")) {
        // Two people at 70% of the size each. The blue one at the top right is drawn first, so the
        // green one at the bottom left overlaps it.
        const QRectF back(whole.left() + size * 0.3, whole.top(), size * 0.7, size * 0.7);
        drawPerson(p, back, QColor(90, 130, 200));
        drawPerson(p, QRectF(whole.left(), whole.top() + size * 0.3, size * 0.7, size * 0.7), green);
    } else if (key == QLatin1String("notfound")) {
        // The grey person is inset by 10% on the left, top and right, but not at the bottom. The
        // question mark fills the top-left 45% by 55%.
        drawPerson(p, whole.adjusted(size * 0.1, size * 0.1, -size * 0.1, 0), grey);
        QFont font = p.font();
        font.setPixelSize(std::max(8, size / 2));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRectF(whole.left(), whole.top(), size * 0.45, size * 0.55), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        // "user" and any unknown key get a green person, and "userdue" a red one. Only the four
        // keys below add a badge.
        drawPerson(p, whole, key == QLatin1String("userdue") ? red : green);
        if (key == QLatin1String("userdue") || key == QLatin1String("new") || key == QLatin1String("update")
            || key == QLatin1String("delete")) {
            // The badge is 48% of the size, placed from the middle toward the bottom-right corner.
            const QRectF badge(size * 0.5, size * 0.5, size * 0.48, size * 0.48);
            p.setPen(Qt::NoPen);
            // "new" is blue and "update" orange. "delete" and "userdue" share the dark red.
            const QColor badgeColour = key == QLatin1String("new") ? QColor(40, 120, 220)
                : key == QLatin1String("update")                   ? QColor(230, 160, 30)
                                                                   : QColor(180, 30, 30);
            p.setBrush(badgeColour);
            p.drawEllipse(badge);
            p.setPen(QPen(Qt::white, std::max(1.0, size / 12.0)));
            const QPointF c = badge.center();
            // Each mark's arm is 28% of the badge width: at 32 pixels the badge is about 15.4 and
            // the arm about 4.3.
            const qreal arm = badge.width() * 0.28;
            if (key == QLatin1String("new")) {
                p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
                p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
            } else if (key == QLatin1String("delete")) {
                p.drawLine(QPointF(c.x() - arm, c.y() - arm), QPointF(c.x() + arm, c.y() + arm));
                p.drawLine(QPointF(c.x() - arm, c.y() + arm), QPointF(c.x() + arm, c.y() - arm));
            } else if (key == QLatin1String("update")) {
                p.drawLine(QPointF(c.x() - arm, c.y() + arm), QPointF(c.x() + arm, c.y() - arm));
            } else {
                // For "userdue", an exclamation mark: a stroke from above the centre to just below
                // it, then a dot at the bottom.
                p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm * 0.3));
                p.drawPoint(QPointF(c.x(), c.y() + arm));
            }
        }
    }
    return pixmap;
}

// Each icon holds a 16- and a 32-pixel picture, so a view asking either size gets one drawn for it
// rather than one scaled.
QHash<QString, QIcon> MemberListIcons()
{
    QHash<QString, QIcon> icons;
    for (const char *key : { "user", "userdue" }) {
        QIcon icon;
        icon.addPixmap(MemberPicture(QLatin1String(key), 16));
        icon.addPixmap(MemberPicture(QLatin1String(key), 32));
        icons.insert(QLatin1String(key), icon);
    }
    return icons;
}

} // namespace ovmemdb
