/*
 * Fills the View menu's add-in items and the toolbar's "applaunch" drop-down from the install
 * records in the registry settings, with the hourglass pointer shown meanwhile. Records without a
 * name are passed over. An error inside the block stops the remaining records.
 */
#include "ovpro/core/modOV_AddIn.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/IConsoleMenus.h"
#include "ovpro/core/clsOV_Main.h"
#include "platform/Services.h"

namespace ovpro {

void LoadAddInsMenu(clsOV_Main &objMain, IConsoleMenus &frm)
{
    platform::pointer().setScreen(platform::PointerHourglass);
    common::ignoringErrors([&] {
        auto colInstalls = objMain.OV_RegSettings()->GetInstallSettings();
        if (!colInstalls || colInstalls->count() == 0)
            return;
        // The collection is 1-based, and each record's position is used as its menu index.
        for (int i = 1; i <= colInstalls->count(); ++i) {
            const auto &item = colInstalls->item(i);
            if (item->Name().isEmpty())
                continue;
            // A blank or all-space Object falls back to the record's Path.
            const QString sTarget = item->Object().trimmed().isEmpty() ? item->Path() : item->Object();
            const auto nIndex = static_cast<int16_t>(i);
            frm.mnuViewAddIns().Load(nIndex);
            frm.mnuViewAddIns().setCaption(nIndex, item->Name().trimmed());
            frm.mnuViewAddIns().setTag(nIndex, sTarget.trimmed());
            frm.tbrOV_Main_ButtonMenus_Add(
                QStringLiteral("applaunch"), item->Key().trimmed(), item->Name().trimmed(), sTarget.trimmed());
        }
        // Item 0 of the menu array is hidden only once every record has been walked without an
        // error.
        frm.mnuViewAddIns().setVisible(0, false);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

} // namespace ovpro
