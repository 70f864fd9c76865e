/*
 * Pure functions that turn a station's record, the option flags and a few texts into what the main
 * window shows: a picture number and its image-list key, the three status bar texts, the takings
 * after a sale, whether the transfer list may be used, the question asked when the pre-paid panels
 * cannot be made, and where a saved window frame is put back. None of them keeps state between
 * calls, so callers may use them in any order.
 */
#include "ovpro/window/OneWinRules.h"

#include "guardlink/clsWardenMsg.h"
#include "platform/vbrt/Convert.h"

#include <algorithm>

namespace ovpro::onewin {

// Any number without a picture of its own gives an empty key: picUnchanged, RowStateEnded or
// anything outside 1..11.
QString StationPictureKey(int16_t nPicture)
{
    switch (nPicture) {
    case picNotUsed:
        return QStringLiteral("notused");
    case picDisconnect:
        return QStringLiteral("disconect");
    case picActive:
        return QStringLiteral("active");
    case picActiveB4:
        return QStringLiteral("activeb4");
    case picActiveCode:
        return QStringLiteral("active_code");
    case picUnknown:
        return QStringLiteral("unknown");
    case picActiveAdmin:
        return QStringLiteral("active_admin");
    case picActiveReq:
        return QStringLiteral("active_req");
    case picNotUsedShielded:
        return QStringLiteral("notused_sh");
    case picReadyToPay:
        return QStringLiteral("#10");
    case picReadyToPayB4:
        return QStringLiteral("#11");
    default:
        return {};
    }
}

// A station in use is judged by its guard status alone. For example, an in-use pre-paid station
// whose guard reports wmActive and can be reached gives picReadyToPayB4 (11).
int16_t StationPictureFor(const StationView &station)
{
    using namespace guardlink;
    const int32_t status = station.wardenStatus;
    if (station.inUse) {
        switch (status) {
        case wmActive:
            // The guard is locked, but the console cannot reach it: the row keeps whatever picture
            // it has.
            if (!station.canConnectToWarden)
                return picUnchanged;
            return station.prePaid ? picReadyToPayB4 : picReadyToPay;
        case wmRestart:
        case wmShutdown:
            return picDisconnect;
        case wmPing:
        case wmSwithOff:
            return picUnknown;
        case wmAdminDeactive:
            return picActiveAdmin;
        default:
            return station.prePaid ? picActiveB4 : picActive;
        }
    }
    // A free station without the guard is picNotUsed whatever status its record still holds.
    if (!station.useWarden)
        return picNotUsed;
    switch (status) {
    case wmRestart:
    case wmShutdown:
        return picDisconnect;
    case wmPing:
    case wmSwithOff:
        return picUnknown;
    default:
        return station.canConnectToWarden ? picNotUsedShielded : picNotUsed;
    }
}

// Tried in order: guard disabled, then the guard's own text, then its address. A used guard with
// text "x" shows "Warden: x" even when it cannot be reached.
QString WardenPanelText(bool bUseWarden, const QString &sText, bool bCanConnectToWarden, const QString &sConnectionStr)
{
    if (!bUseWarden)
        return QStringLiteral("Warden Status: Disabled");
    if (!sText.isEmpty())
        return QStringLiteral("Warden: ") + sText;
    if (bCanConnectToWarden)
        return QStringLiteral("Warden at: ") + sConnectionStr;
    return QStringLiteral("Screen Warden not used.");
}

QString TotalPanelText(const QString &sSign, vbrt::Currency runningTotal)
{
    return QStringLiteral("Total:") + sSign + vbrt::CStr(runningTotal);
}

QString PCsInUsePanelText(const QString &sCount)
{
    return QStringLiteral("PC in Use: ") + sCount;
}

// The old text "12.5" plus 3 gives the plain number text of 15.5.
QString AddToTotal(const QString &sTotal, double dAmount)
{
    return vbrt::CStr(vbrt::Val(sTotal) + dAmount);
}

bool PostPaidTransferEnabled(const QString &sEndTime, bool bInUse)
{
    return sEndTime.isEmpty() && bInUse;
}

// Nothing is left to move when both values read 0. "0" and "5" on a station in use gives true.
bool PrePaidTransferEnabled(const QString &sHours, const QString &sMinutes, bool bInUse)
{
    if (vbrt::Val(sHours) == 0 && vbrt::Val(sMinutes) == 0)
        return false;
    return bInUse;
}

// The counts shown are shifted by one either way. nPCCount 9 and nElement 5 ask about '10' PC
// Screens and offer '4'.
QString ControlsFailedQuestion(const QString &sDescription, int nPCCount, int nElement)
{
    return sDescription + QStringLiteral("\r\n") + QStringLiteral("Could not load '") + QString::number(nPCCount + 1)
        + QStringLiteral("' PC Screens.") + QStringLiteral("\r\n") + QStringLiteral("Would you like to use '")
        + QString::number(nElement - 1) + QStringLiteral("' instead?");
}

// The frame stays put if the left end, middle or right end of its top edge is on any screen.
// Otherwise min keeps its right and bottom edges inside the first screen and max keeps its left
// and top edges inside. A frame at left 2500, 800 wide, on a 1920-wide screen from 0 moves to left
// 1120.
QRect OnScreenFrame(const QRect &frame, const QList<QRect> &screens)
{
    const int top = frame.top();
    const QList<QPoint> titleBar
        = { QPoint(frame.left(), top), QPoint(frame.center().x(), top), QPoint(frame.right(), top) };
    for (const QRect &screen : screens)
        for (const QPoint &point : titleBar)
            if (screen.contains(point))
                return frame;
    // With no screen to clamp into, the frame comes back unchanged.
    if (screens.isEmpty())
        return frame;
    const QRect &first = screens.first();
    QRect placed = frame;
    placed.moveLeft(std::max(first.left(), std::min(frame.left(), first.right() + 1 - frame.width())));
    placed.moveTop(std::max(first.top(), std::min(frame.top(), first.bottom() + 1 - frame.height())));
    return placed;
}

} // namespace ovpro::onewin
