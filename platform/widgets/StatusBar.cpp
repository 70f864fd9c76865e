/*
 * Keeps a status bar of sunken QLabel panels in m_panels, in the order they were added. Panels are
 * found by object name or by 1-based position. The text helpers return an empty string, or do
 * nothing, when no panel matches.
 */
#include "platform/widgets/StatusBar.h"

#include <QLabel>

namespace platform {

StatusBar::StatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

QLabel *StatusBar::addPanel(const QString &key, const QString &text, const QString &toolTip)
{
    auto *label = new QLabel(text, this);
    // An empty key takes "panel" plus the count after adding: the third panel becomes "panel3".
    // Keys are not checked for duplicates, and lookup by key returns the first match.
    label->setObjectName(key.isEmpty() ? QStringLiteral("panel%1").arg(m_panels.size() + 1) : key);
    label->setToolTip(toolTip);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    // Only the first panel gets stretch 1, so it takes the spare width while later panels keep
    // their own size.
    addWidget(label, m_panels.isEmpty() ? 1 : 0);
    m_panels.append(label);
    return label;
}

QLabel *StatusBar::panel(const QString &key) const
{
    for (QLabel *label : m_panels) {
        if (label->objectName() == key)
            return label;
    }
    return nullptr;
}

QLabel *StatusBar::panel(int position) const
{
    // A 1-based position becomes an index; position 0, a negative one or one past the end gives
    // null.
    return m_panels.value(position - 1, nullptr);
}

QString StatusBar::panelText(const QString &key) const
{
    const QLabel *label = panel(key);
    return label ? label->text() : QString();
}

void StatusBar::setPanelText(const QString &key, const QString &text)
{
    if (QLabel *label = panel(key))
        label->setText(text);
}

} // namespace platform
