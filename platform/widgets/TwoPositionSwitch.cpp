/*
 * Draws and drives a two-state lever: an optional caption on each side, a rounded track and a
 * round knob that sits left when post-paid and right when pre-paid. The state lives in m_postPaid.
 * setPostPaid and dispSet change it quietly, while a left click released over the widget or the
 * space key goes through toggleByUser, the only place that emits clicked(). m_pressed ties a press
 * to its release and lightens the track while the button is held. sizeHint measures both captions
 * in bold, so the width does not change when the bold side swaps.
 */
#include "platform/widgets/TwoPositionSwitch.h"

#include "platform/vbrt/VbError.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
constexpr int ObjectDoesNotSupport = 438;
constexpr int PropertyIsReadOnly = 383;

const QColor PostPaidColour(40, 90, 200);
const QColor PrePaidColour(40, 150, 70);
} // namespace

TwoPositionSwitch::TwoPositionSwitch(QWidget *parent)
    : QWidget(parent)
{
    // StrongFocus lets both Tab and a click give focus, which the space key and the dotted focus
    // ring need.
    setFocusPolicy(Qt::StrongFocus);
    // Fixed vertically, because the height comes from one line of text and the knob's diameter
    // depends on it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TwoPositionSwitch::setPostPaid(bool postPaid)
{
    // Setting the same value skips the repaint; no signal is emitted either way.
    if (m_postPaid == postPaid)
        return;
    m_postPaid = postPaid;
    update();
}

bool TwoPositionSwitch::dispGet(int dispId) const
{
    switch (dispId) {
    case switchdisp::IsPrePaid:
        return isPrePaid();
    case switchdisp::IsPostPaid:
        return isPostPaid();
    case switchdisp::Enabled:
        return isEnabled();
    default:
        // Every identifier other than the three above reaches the error raise.
        vbrt::raise(ObjectDoesNotSupport, QStringLiteral("Object doesn't support this property or method"));
    }
}

void TwoPositionSwitch::dispSet(int dispId, bool value)
{
    switch (dispId) {
    case switchdisp::IsPostPaid:
        // Goes through setPostPaid rather than toggleByUser, so a write by code never emits
        // clicked().
        setPostPaid(value);
        return;
    case switchdisp::Enabled:
        setEnabled(value);
        return;
    // IsPrePaid is only the negation of the stored flag, so it is refused for writing rather than
    // mapped to setPostPaid.
    case switchdisp::IsPrePaid:
        vbrt::raise(PropertyIsReadOnly, QStringLiteral("Can't assign to read-only property"));
    default:
        vbrt::raise(ObjectDoesNotSupport, QStringLiteral("Object doesn't support this property or method"));
    }
}

void TwoPositionSwitch::setCaptions(const QString &postPaid, const QString &prePaid)
{
    m_postCaption = postPaid;
    m_preCaption = prePaid;
    // updateGeometry comes before update, so a layout picks up the new sizeHint for the changed
    // caption widths.
    updateGeometry();
    update();
}

QSize TwoPositionSwitch::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // The caption of the side the lever stands on is bold: room for both bold.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics bm(bold);
    // The lever is three text lines wide. With a 16 px font height: lever 48, each non-empty
    // caption adds a gap of 8, and the height is 16 + 8 = 24.
    const int lever = fm.height() * 3;
    const int captions = bm.horizontalAdvance(m_postCaption) + bm.horizontalAdvance(m_preCaption) + 2;
    const int gaps = (m_postCaption.isEmpty() ? 0 : fm.height() / 2) + (m_preCaption.isEmpty() ? 0 : fm.height() / 2);
    // The extra 4 matches the 2 px margin that paintEvent leaves on the left and top.
    return { lever + captions + gaps + 4, fm.height() + 8 };
}

QSize TwoPositionSwitch::minimumSizeHint() const
{
    // The minimum equals the preferred size, so a layout never squeezes the captions.
    return sizeHint();
}

void TwoPositionSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    // h is the inner height after a 2 px margin top and bottom; the knob's diameter equals it.
    const int h = height() - 4;
    const int leverWidth = fm.height() * 3;
    const int gap = fm.height() / 2;

    int x = 2;
    const bool enabled = isEnabled();
    const QColor text = palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (!m_postCaption.isEmpty()) {
        QFont f = font();
        f.setBold(m_postPaid);
        p.setFont(f);
        p.setPen(text);
        const int w = QFontMetrics(f).horizontalAdvance(m_postCaption);
        p.drawText(QRect(x, 2, w, h), Qt::AlignVCenter | Qt::AlignLeft, m_postCaption);
        x += w + gap;
    }

    // The track is 70 % of h, starting 15 % down, so the knob stands out above and below it.
    const QRectF track(x, 2 + h * 0.15, leverWidth, h * 0.7);
    QColor trackColour = m_postPaid ? PostPaidColour : PrePaidColour;
    if (!enabled)
        trackColour = palette().color(QPalette::Disabled, QPalette::Button).darker(120);
    p.setPen(QPen(trackColour.darker(140), 1));
    p.setBrush(trackColour.lighter(m_pressed ? 110 : 150));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const double knob = h;
    // The knob overhangs each end of the track by 1 px: the left end when post-paid, the right end
    // when pre-paid.
    const double knobX = m_postPaid ? track.left() - 1 : track.right() - knob + 1;
    const QRectF knobRect(knobX, 2, knob, knob);
    p.setBrush(enabled ? trackColour : palette().color(QPalette::Disabled, QPalette::Button));
    p.setPen(QPen(palette().color(QPalette::Shadow), 1));
    p.drawEllipse(knobRect);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), track.height() / 2, track.height() / 2);
    }
    x += leverWidth + gap;

    if (!m_preCaption.isEmpty()) {
        QFont f = font();
        f.setBold(!m_postPaid);
        p.setFont(f);
        p.setPen(text);
        // The second caption takes all remaining width, so a long text is clipped at the widget's
        // right edge.
        p.drawText(QRect(x, 2, width() - x, h), Qt::AlignVCenter | Qt::AlignLeft, m_preCaption);
    }
}

void TwoPositionSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Only the left button arms a toggle; other buttons still go on to QWidget.
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void TwoPositionSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Releasing outside the widget cancels the toggle and only repaints to drop the pressed
        // shade.
        if (rect().contains(event->position().toPoint()))
            toggleByUser();
        else
            update();
        // A handled release returns without passing the event on.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TwoPositionSwitch::keyPressEvent(QKeyEvent *event)
{
    // Only Space toggles; Return and other keys go to QWidget.
    if (event->key() == Qt::Key_Space) {
        toggleByUser();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TwoPositionSwitch::changeEvent(QEvent *event)
{
    // Track and text colours depend on isEnabled, which the widget does not otherwise watch.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void TwoPositionSwitch::toggleByUser()
{
    // A disabled switch ignores space and click, even though mouse events may still reach it.
    if (!isEnabled())
        return;
    m_postPaid = !m_postPaid;
    update();
    emit clicked();
}

} // namespace platform
