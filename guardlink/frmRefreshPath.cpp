/*
 * Shows the open-file dialog for a station's guard file, starting in the folder of the current
 * path, and keeps the chosen file when it differs from the current one. An invalid-file-name error
 * on the first showing is caught, and the dialog is shown once more with a blank name.
 */
#include "guardlink/frmRefreshPath.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"

namespace guardlink {
namespace {

// The conventional guard file name, "guard.tmr": cut off to find the folder it lives in.
constexpr int GuardFileNameLength = 9;

} // namespace

bool frmRefreshPath::Show_RefreshPath(const QString &sName, const QString &sNetworkPath)
{
    common::Procedure proc(common::Deliverable::GuardLink, QStringLiteral("frmRefreshPath:Show_RefreshPath"));
    bool result = false;
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Select Network path for ") + sName;
        request.filter = QStringLiteral("Guard File(*.tmr)|*.tmr");
        request.defaultExt = QStringLiteral(".tmr");
        const QString path = sNetworkPath.trimmed();
        request.fileName = path;
        // The folder is the trimmed path minus its last nine characters, e.g. "C:\g\guard.tmr"
        // (14) gives "C:\g\"; a path of nine characters or fewer is used whole.
        request.initialDir = path.size() > GuardFileNameLength ? path.left(path.size() - GuardFileNameLength) : path;

        proc.step("02");
        QString chosen;
        bool invalidName = false;
        common::Procedure show(proc.deliverable(), proc.place());
        show.step("02");
        show.run([&] { chosen = platform::fileDialog().showOpen(request); },
            [&](const vbrt::VbError &e) { return invalidName = e.number() == vbrt::errnum::InvalidFileName; });
        if (invalidName) {
            proc.step("03");
            request.fileName = QStringLiteral(" ");
            // This retry runs outside `show`, so any error it raises is handled by proc.
            chosen = platform::fileDialog().showOpen(request);
        }

        // An empty answer is a cancel, whatever name was offered.
        proc.step("04");
        // The comparison is with the untrimmed sNetworkPath, so picking the trimmed form of a
        // padded path counts as a new file.
        if (!chosen.isEmpty() && chosen != sNetworkPath) {
            m_RefreshedPath = chosen;
            result = true;
        }
    });
    return result;
}

} // namespace guardlink
