#pragma once

#include <cstdint>

// The report factory's public enumerations: report types, sort orders and export formats.
namespace ovrptfct {

enum enumOVReportTypes : int32_t {
    enuRPT_Unspecified = 0,
    enuRPT_Billing = 1,
    enuRPT_WardenConfig = 2,
    enuRPT_UserSessions = 3,
    enuRPT_PCSummary = 4,
    enuRPT_UserSummary = 5,
    enuRPT_Shifts = 6,
    enuRPT_GoodsSummary = 7,
    enuRPT_IncomeHistory = 8,
    enuRPT_ActiveMembers = 9,
    enuRPT_ValidMembers = 10,
    enuRPT_ExpiredMembers = 11,
    enuRPT_MembersStatement = 12,
};

enum enumOVReportSort : int32_t {
    enuRPT_SortUnspecified = 0,
    enuRPT_ByPCNumber = 1,
    enuRPT_ByUserCategory = 2,
    enuRPT_ByStartTime = 3,
    enuRPT_ByEndTime = 4,
    enuRPT_ByTotalTime = 5,
    enuRPT_ByCharge = 6,
    enuRPT_ByTotalPaid = 7,
    enuRPT_ByLogDate = 8,
    enuRPT_BySignTime = 9,
    enuRPT_BySignOn = 10,
    enuRPT_BySignOff = 11,
    enuRPT_ByProductivity = 12,
    enuRPT_ByMemberID = 13,
    enuRPT_ByFirstName = 14,
    enuRPT_ByLastName = 15,
    enuRPT_ByTimeUsed = 16,
};

// 0 stands for a path whose ending names none of the three.
enum enumOVReprotSaveType : int32_t {
    enuRPT_Save_None = 0,
    enuRPT_Save_RTF = 1,
    enuRPT_Save_XLS = 2,
    enuRPT_Save_TXT = 3,
};

} // namespace ovrptfct
