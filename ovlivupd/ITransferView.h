#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ovlivupd {

// What the transfer window draws: frmTransfer decides every text, icon and button state; the
// window only shows them and reports its two buttons. The window itself is
// ovlivupd_widgets' TransferDialog; a program without a screen gets one that shows nothing.
class ITransferView
{
public:
    virtual ~ITransferView() = default;

    virtual void setStatusLine(const QString &text) = 0; // lblStatus
    virtual void setStatusLog(const QString &text) = 0; // txtStatus, the whole text
    virtual void setUpdateInfo(const QString &text) = 0; // txtUpdateInfo, the whole text
    // An image-list key shows imgState(index) with that picture; "" hides it.
    virtual void setIcon(int index, const QString &key) = 0;
    virtual void setInstallEnabled(bool enabled) = 0;
    virtual void setCancelEnabled(bool enabled) = 0;

    // Not modal.
    virtual void Show() = 0;
    // Modal: returns once the window has been hidden (by Install or Cancel).
    virtual void ShowModal() = 0;
    virtual void Hide() = 0;

    // The buttons, wired by frmTransfer.
    std::function<void()> onInstall;
    std::function<void()> onCancel;
};

// A window that shows nothing: its modal showing ends at once, as if Cancel had been pressed.
std::unique_ptr<ITransferView> makeHiddenTransferView();

} // namespace ovlivupd
