#pragma once

#include "platform/SwitchDispatch.h"

#include <QString>
#include <QWidget>

namespace platform {

// The two-position lever the console puts above its station panels: left is the post-paid
// side, right the pre-paid side. Its state is read and written through the dispatch identifiers
// the console's code was written against, so the callers' wording maps one to one.
//
// Only the operator moves it with a click: setting a property by code raises no clicked(),
// because the console's "Switch mode" sets the property first and calls its handler itself.
class TwoPositionSwitch : public QWidget, public ISwitchDispatch
{
    Q_OBJECT

public:
    explicit TwoPositionSwitch(QWidget *parent = nullptr);

    bool isPostPaid() const { return m_postPaid; }
    void setPostPaid(bool postPaid);
    bool isPrePaid() const { return !m_postPaid; }

    // By the identifiers of platform/SwitchDispatch.h. Unknown identifiers raise 438 ("Object doesn't support this
    // property or method"), as a late-bound call on the original control did; writing the read-only one raises 383.
    bool dispGet(int dispId) const override;
    void dispSet(int dispId, bool value) override;

    // The texts beside each end of the lever; none by default.
    void setCaptions(const QString &postPaid, const QString &prePaid);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void toggleByUser();

    bool m_postPaid = true;
    bool m_pressed = false;
    QString m_postCaption;
    QString m_preCaption;
};

} // namespace platform
