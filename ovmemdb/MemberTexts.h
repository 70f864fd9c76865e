#pragma once

#include "common/modErrorHandling.h"
#include "platform/vbrt/Currency.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace patronstore {
class clsMemberItem;
class clsRegistry;
} // namespace patronstore

// The members program's texts that need no window: the balance shown, the date pattern of the
// preferences, and the columns of its member lists.
namespace ovmemdb {

inline constexpr auto Program = common::Deliverable::OVMemDB;
// The program's message box title.
inline const QString Title = QStringLiteral("OV Membership database");

// The program's shared module, as its reports name it.
inline constexpr common::Module ModMain(Program, "modMain");

// View modes of the main window and start-up views of the preferences.
enum enumStartUp : int { eQuickStart = 1, eShowAll = 2, eShowDue = 3, eNewMember = 4 };
// Modes of the member details window.
enum enumMemberDetails : int { eCreate = 1, eUpdate = 2, eView = 3 };

// The eleven columns of every member list: header and key (column 8 has none).
struct MemberColumn
{
    const char *header;
    const char *key;
};
inline constexpr std::array<MemberColumn, 11> MemberColumns { {
    { "ID", "ID" },
    { "First Name", "FirstName" },
    { "Last Name", "LastName" },
    { "Address", "Address" },
    { "Create Date", "CreateDate" },
    { "Due Date", "DueDate" },
    { "E-Mail", "Email" },
    { "Phone No", "PhoneNo" },
    { "Time Used", "" },
    { "Comments", "Comments" },
    { "Last Modified", "LastModified" },
} };
inline constexpr int ColTimeUsed = 8;

// A member as its list row shows it: the identifier, the names, the address on one line (each
// CR LF a blank), the dates, e-mail, phone, the minutes used as hours and unpadded minutes, the
// comments and the last change.
QStringList MemberListTexts(const patronstore::clsMemberItem &member);

// A balance as the details window shows it after a change: the decimals cut (not rounded) to
// two, the sign kept, in the pattern "####0.00", to the last digit however large.
QString BallanceText(vbrt::Currency balance);

// The date pattern of the stored DateFormat ("mm/dd/yyyy" for 2, "dd/mm/yyyy" for anything
// else) into sPattern, and the date text written in it; "" after a reported failure
// ("modMain:ConvertDate Method").
QString ConvertDate(const patronstore::clsRegistry &registry, const QString &sDate, QString &sPattern);

} // namespace ovmemdb
