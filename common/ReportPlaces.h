#pragma once

#include <QString>

// Labels under which procedures report their failures, where the label is not the code's own
// class or module name. Operators and support read these labels in error boxes, and they must
// stay the ones the suite has always shown, so they are kept together here rather than spelled
// out at each procedure.
namespace common::places {

inline constexpr const char *clsLogonMain = "clsMainLogons";
inline constexpr const char *frmOV_ProgramLogin = "frmOV_Login";
inline constexpr const char *frmOV_Login = "frmOV_Login";
inline constexpr const char *clsOVRegPrint = "clsPrinterSettings";
inline constexpr const char *clsOV_Log = "clsLog";
inline constexpr const char *clsOV_Log_WriteLog = "mbCreateFile";
inline constexpr const char *modDBUpdates = "modDBUpdate";
inline constexpr const char *CreateCalcElement = "LoadCalcElements";
inline constexpr const char *frmOV_Delay = "frmLegend";
inline constexpr const char *CreateDynamicIPsBuffer = "mCreateDynamicIPsBuffer";
inline constexpr const char *BuildPOSCollection = "mBuildPOSCollection";
inline constexpr const char *OVPrintModule = "modMain";
inline constexpr const char *OVPrintTextBill = "clsPrintMain:mbExec_Print";
inline constexpr const char *clsTransactionItem = "clsTransaction";
inline constexpr const char *mAnswerWardenPing = ":mUpdateOWMemberFromWardenMsg";
inline constexpr const char *frmOV_Report = "frmReport";
inline constexpr const char *frmOV_Options = "frmOptions";
inline constexpr const char *frmOV_Rates = "frmRates";
inline constexpr const char *frmOV_WardenConfig = "Warden Config";
inline constexpr const char *frmOV_WardenConfig_Initialse = ":Intialise";
inline constexpr const char *frmSearch = "Search";
inline constexpr const char *frmMemberDetails = "frmMembersDetails";
inline constexpr const char *frmPreferences = "Preferences";
inline constexpr const char *frmTurret = "Quick start";
inline constexpr const char *Ovan14_GetPCNameFromCaption = "modOV_Common:GetPCNameFromCaption";
inline constexpr const char *ctlOvan14 = "ctlOvan 14";

// "label:procedure", the place a report names.
inline QString place(const char *label, const char *procedure)
{
    return QLatin1String(label) + QLatin1Char(':') + QLatin1String(procedure);
}

} // namespace common::places
