#pragma once

#include "panes/roles/MemberAccountPane.h"

#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace panes {
class IPostPaidPanel;
class IPrePaidPanel;
} // namespace panes

namespace ovpro {

class clsOW_Member;

// The transfer list cboTransfer as the station selection drives it; the window's combo box
// implements it.
class ITransferList
{
public:
    virtual ~ITransferList() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString &sItem) = 0;
    virtual QString Text() const = 0;
    virtual void setListIndex(int nIndex) = 0;
    virtual void EnableList(bool bEnabled) = 0;
};

// The main window as its controllers see it: what only the window can do, because only the
// window has the controls. It makes and drops the pre-paid panels, moves a station's session
// between its record and the panels, takes the option flags into its controls, and lends its
// pointer, its status bar, its transfer list and itself (the owner of dialogs).
class OneWinPort
{
public:
    virtual ~OneWinPort() = default;

    // The shared post-paid panel.
    virtual panes::IPostPaidPanel *ovaScreen() = 0;
    // Pre-paid element nIndex (station nIndex + 1); null while it is not loaded.
    virtual panes::IPrePaidPanel *ovaB4Screen(int16_t nIndex) = 0;
    // Element nIndex made when missing and set up; 0 at start makes every element the option
    // asks for.
    virtual bool mbLoadControls(int16_t nIndex) = 0;
    // Drops the element of a free station switched back to the post-paid panel.
    virtual void mUnloadB4Element(int16_t nIndex) = 0;
    // Station nStation's state string and goods into its element (made when missing).
    virtual bool mbLoadB4FromOWMember(int16_t nStation, clsOW_Member &objMember) = 0;
    // Station nStation's record into the post-paid panel, and its member into the member pane
    // (with no box when the network caused it).
    virtual bool mbGetOWDetailsForOvan(int16_t nStation, panes::LookUpCause eCause = panes::LookUpCause::Operator) = 0;
    // The panel of station nStation's kind back into its record.
    virtual bool mbGetOWDetailsFromOvan(int16_t nStation) = 0;
    // The option copies taken from the settings again, and the controls that follow them.
    virtual bool mSet_OptionFlags() = 0;

    // 11 for the hourglass, 0 for the default pointer.
    virtual void setMousePointer(int16_t nPointer) = 0;
    // The whole window enabled or disabled while a handler runs.
    virtual void EnableForm(bool bEnabled) = 0;
    // The text of status bar panel 1, 2 or 3.
    virtual void showStatus(int16_t nPanel, const QString &sText) = 0;
    virtual ITransferList &cboTransfer() = 0;
    // The window itself, as the owner of a dialog.
    virtual QObject *Me() = 0;
    // Whether a window is open over the console (a step's question or dialog, a menu or a list
    // dropped down); whenClosed is then called once it has closed, from the event loop.
    virtual bool mbWaitForWindow(std::function<void()> whenClosed) = 0;
};

} // namespace ovpro
