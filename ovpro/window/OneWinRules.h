#pragma once

#include "platform/vbrt/Currency.h"

#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

// The main window's decisions that need no window: which state picture a station row shows,
// the status bar texts, the running takings after a sale, when a session may be transferred,
// and the question asked when the pre-paid panels cannot all be made.
namespace ovpro::onewin {

// The station state pictures of the image list imgSystems, numbered from 1.
enum StationPicture : int16_t {
    picUnchanged = 0, // the row keeps the picture it has
    picNotUsed = 1, // free; no guard watches it
    picDisconnect = 2, // shutting down or restarting
    picActive = 3, // in use on the post-paid panel
    picActiveB4 = 4, // in use on the pre-paid panel
    picActiveCode = 5,
    picUnknown = 6, // the guard is not running (ping unanswered, switched off)
    picActiveAdmin = 7, // unlocked with the administrator's password
    picActiveReq = 8,
    picNotUsedShielded = 9, // free; protected by its guard
    picReadyToPay = 10, // post-paid, locked by its guard: ready to pay
    picReadyToPayB4 = 11, // pre-paid, locked by its guard: ready to pay
};
inline constexpr int StationPictureCount = 11;
// The picture index of mSetRowState that turns a row light red and keeps its picture.
inline constexpr int16_t RowStateEnded = -1;

// The key of a picture in the image list; pictures 10 and 11 have none in the list, so they
// are given ones of their own here.
QString StationPictureKey(int16_t nPicture);

struct StationView
{
    bool inUse = false;
    bool prePaid = false; // the record's LocalDefault
    int32_t wardenStatus = 0;
    bool canConnectToWarden = false;
    bool useWarden = false;
};

// The picture a station's row gets from its record; picUnchanged when it keeps its own.
int16_t StationPictureFor(const StationView &station);

// Status bar panel 1: the guard.
QString WardenPanelText(bool bUseWarden, const QString &sText, bool bCanConnectToWarden, const QString &sConnectionStr);
// Status bar panel 2: the takings, "Total:", the sign and the running total as a plain number.
QString TotalPanelText(const QString &sSign, vbrt::Currency runningTotal);
// Status bar panel 3: the stations in use.
QString PCsInUsePanelText(const QString &sCount);

// The takings text after adding an amount: the old text read as Val reads it, plus the amount,
// in plain number text.
QString AddToTotal(const QString &sTotal, double dAmount);

// The transfer list may be used only while the session shown runs.
bool PostPaidTransferEnabled(const QString &sEndTime, bool bInUse);
bool PrePaidTransferEnabled(const QString &sHours, const QString &sMinutes, bool bInUse);

// The question after pre-paid panel nElement could not be made for nPCCount stations.
QString ControlsFailedQuestion(const QString &sDescription, int nPCCount, int nElement);

// Where a window whose outer frame was saved at frame comes back, given the screens' available
// areas: where it was while a point of its top edge (its title bar) lies on one of them,
// otherwise on the first screen, as far inside it as its size allows.
QRect OnScreenFrame(const QRect &frame, const QList<QRect> &screens);

} // namespace ovpro::onewin
