#pragma once

#include <QStatusBar>
#include <QString>

class QLabel;

// The common controls' status bar: panels in a row, each found by its key (or its 1-based
// position) and showing one text; the first panel takes the spare width.
namespace platform {

class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Panels.Add: a panel at the end with its key (may be empty), text and tool tip.
    QLabel *addPanel(const QString &key, const QString &text = {}, const QString &toolTip = {});
    // The panel of the key or position, null when there is none.
    QLabel *panel(const QString &key) const;
    QLabel *panel(int position) const;
    QString panelText(const QString &key) const;
    void setPanelText(const QString &key, const QString &text);

private:
    QList<QLabel *> m_panels;
};

} // namespace platform
