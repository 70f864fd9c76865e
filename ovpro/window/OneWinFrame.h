#pragma once

#include "ovpro/window/OneWinPort.h"
#include "patronstore/PatronStoreHost.h"

#include <QComboBox>
#include <QHash>
#include <QPixmap>

#include <cstdint>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QMainWindow;
class QTimer;

namespace platform {
class FlexGrid;
class TwoPositionSwitch;
} // namespace platform
namespace ovan14 {
class PanelLibrary;
class ctlOvan14;
} // namespace ovan14
namespace ovan21 {
class ucB4Screen;
}
namespace patronaccnt {
class ucPatronAccnt;
struct CurrentMember;
} // namespace patronaccnt

namespace ovpro {

class OneWinMemberPane;
class OneWinSessions;

// The transfer list: it asks the station selection to fill it before it drops down, so it
// lists the stations that are free at that moment.
class TransferList : public QComboBox, public ITransferList
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void Clear() override { clear(); }
    void AddItem(const QString &sItem) override { addItem(sItem); }
    QString Text() const override { return currentText(); }
    void setListIndex(int nIndex) override { setCurrentIndex(nIndex); }
    void EnableList(bool bEnabled) override { setEnabled(bEnabled); }
    void showPopup() override;

signals:
    void DropDown();
};

// The main window's controls, made in their designed places (the layout moves and sizes them
// from then on). The window owns them as its children; this only names them.
struct OneWinFrame
{
    // What the controls are made with.
    struct Parts
    {
        // The pictures of the image list imgSystems by key.
        QHash<QString, QPixmap> pictures;
        std::shared_ptr<ovan14::PanelLibrary> panelLibrary;
        // Null: no member pane; its place below the panels is kept.
        patronstore::HostPtr memberHost;
        std::shared_ptr<patronaccnt::CurrentMember> currentMember;
    };

    // The window's central surface and every control on it, the control timer and the three
    // status bar panels.
    static OneWinFrame build(QMainWindow &window, const Parts &parts);

    // A new pre-paid element nIndex where the post-paid panel lies; one made after the window's
    // own element 0 starts hidden.
    ovan21::ucB4Screen *makeB4Element(int16_t nIndex) const;
    // The narrowest window that still shows every column of the grid beside the panels.
    void fitMinimumWidth(QMainWindow &window) const;
    // Where the grid's last column ends as drawn, in twips.
    int gridColumnsWidth() const;

    QWidget *client = nullptr;
    platform::FlexGrid *fgSystems = nullptr;
    QFrame *imgSplitter = nullptr;
    QFrame *picSplitter = nullptr;
    ovan14::ctlOvan14 *ovaScreen = nullptr;
    platform::TwoPositionSwitch *ucSwitch = nullptr;
    // Null without the members service; paneSlot is then an empty place holder.
    patronaccnt::ucPatronAccnt *ucPatronAccnt1 = nullptr;
    QWidget *paneSlot = nullptr;
    QCheckBox *chkDontPrintBills = nullptr;
    QLabel *lblTransfer = nullptr;
    TransferList *cboTransfer = nullptr;
    QTimer *tmrControl = nullptr;
    QLabel *sbPanels[3] = {};
};

// The panels' events go to the session commands, the account pane's to the member pane
// controller; each connection lives as long as context and the control.
void routePostPaidPanel(ovan14::ctlOvan14 &panel, OneWinSessions &sessions, QObject *context);
void routePrePaidPanel(ovan21::ucB4Screen &element, int16_t nIndex, OneWinSessions &sessions, QObject *context);
void routeMemberPane(patronaccnt::ucPatronAccnt &pane, OneWinMemberPane &memberPane, QObject *context);

} // namespace ovpro
