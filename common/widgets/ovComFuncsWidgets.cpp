/*
 * Enables or disables a batch of controls, giving text and combo boxes special handling: they get
 * a "Locked" dynamic property, are made read only and are recoloured. A locked combo box also gets
 * an event filter that blocks changes while the property is set. EnableControls runs enableOne on
 * each non-null control, isLocked reads the property back, and SafeSetFocus gives focus only to a
 * visible, enabled control.
 */
#include "common/widgets/ovComFuncsWidgets.h"

#include "common/modErrorHandling.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbGraphics.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace common {
namespace {

// enableOne sets this property and both the filter and isLocked read it, so unlocking a combo
// needs only the property cleared, never the filter removed.
const char *const LockedProperty = "Locked";
const char *const ComboLockName = "ovComboLock";

// A combo box has no read-only state of its own: while locked, this swallows what would change
// its choice and lets focus moves through.
class ComboLock : public QObject
{
public:
    explicit ComboLock(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(ComboLockName));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter stays installed after unlocking, so this check is what lets events through
        // again.
        if (!watched->property(LockedProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Tab and Backtab still pass, so focus can move off a locked combo; every other key is
            // swallowed.
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        default:
            return false;
        }
    }
};

void setBackColor(QWidget *control, bool enable)
{
    QPalette palette = control->palette();
    const QPalette &base = QApplication::palette();
    // A disabled control takes the palette's button colour as its background, so it looks inactive
    // even when KeepEnabled leaves it enabled.
    palette.setColor(QPalette::Base, base.color(enable ? QPalette::Base : QPalette::Button));
    control->setPalette(palette);
}

void lockCombo(QComboBox *combo, bool locked)
{
    // Looking for the named child keeps repeated locking from stacking filters; the filter is
    // parented to the combo and goes with it.
    if (locked && !combo->findChild<QObject *>(QLatin1String(ComboLockName), Qt::FindDirectChildrenOnly))
        combo->installEventFilter(new ComboLock(combo));
    if (combo->lineEdit())
        combo->lineEdit()->setReadOnly(locked);
}

void enableOne(bool enable, QWidget *control, TextControlRule rule)
{
    auto *lineEdit = qobject_cast<QLineEdit *>(control);
    auto *textEdit = qobject_cast<QTextEdit *>(control);
    auto *plainEdit = qobject_cast<QPlainTextEdit *>(control);
    auto *combo = qobject_cast<QComboBox *>(control);
    const bool textControl = lineEdit || textEdit || plainEdit || combo;

    // Under KeepEnabled a text or combo box keeps its Enabled state and is only made read only.
    if (!textControl || rule == TextControlRule::SetEnabled)
        control->setEnabled(enable);

    if (textControl) {
        control->setProperty(LockedProperty, !enable);
        if (lineEdit)
            lineEdit->setReadOnly(!enable);
        if (textEdit)
            textEdit->setReadOnly(!enable);
        if (plainEdit)
            plainEdit->setReadOnly(!enable);
        if (combo)
            lockCombo(combo, !enable);
        setBackColor(control, enable);
    }

    if (auto *flexGrid = qobject_cast<platform::FlexGrid *>(control)) {
        platform::FlexGridModel &grid = flexGrid->grid();
        // The range starts past the fixed rows and columns, so header cells keep their own colour.
        grid.setCell(platform::flexcpBackColor, grid.FixedRows(), grid.FixedCols(), grid.Rows() - 1, grid.Cols() - 1,
            QVariant::fromValue<platform::OleColor>(
                enable ? platform::vbcolor::WindowBackground : platform::vbcolor::ButtonFace));
    }
}

} // namespace

void EnableControls(bool enable, const QList<QWidget *> &controls, TextControlRule rule)
{
    for (QWidget *control : controls) {
        if (control)
            ignoringErrors([&] { enableOne(enable, control, rule); });
    }
}

bool isLocked(const QWidget *control)
{
    return control && control->property(LockedProperty).toBool();
}

void SafeSetFocus(QWidget *control)
{
    // Setting the focus on a control that cannot take it is not an error worth stopping for.
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace common
