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

// The members program's texts that need no window: money typed into a box, the date pattern of
// the preferences, and the columns of its member lists.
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

// A typed amount made into money text: leading characters that are not digits go (a minus sign
// too), "," becomes ".", and the decimals are cut or filled to two ("12" -> "12.00", "12,5" ->
// "12.50", "7.125" -> "7.12", "5." -> "5.0", "abc" -> ".00"). The argument is left stripped.
QString MoneyValidate(QString &sMoney);
// One stripping step: True when the text starts with a digit or has become empty; otherwise
// its first character is removed and the answer is False.
bool mbIsNumber(QString &sText);

// Keeps the digits and, up to allowedCount times, the allowed character, and cuts the text
// before the first other character. True when something was cut.
bool NumericEntryValidation(QString &text, QChar allowed, int allowedCount);

// A balance as the details window shows it after a change: the decimals cut (not rounded) to
// two, the sign kept, in the pattern "####0.00".
QString BallanceText(double balance);
// A balance cut (not rounded) to whole cents, its sign kept: what the details window keeps
// after a change.
vbrt::Currency CutToCents(vbrt::Currency balance);

// What a typed amount is: nothing, a plain amount (digits with one "." at most, nothing else:
// no sign, no exponent, no grouping) that the currency holds, a plain amount beyond the
// currency's range, or no plain amount at all.
enum class AmountText { Empty, Plain, BeyondRange, NotPlain };
// The amount, exact to the fourth decimal (further decimals are cut), when the text is Plain.
AmountText ReadAmount(const QString &text, vbrt::Currency &amount);

// The date pattern of the stored DateFormat ("mm/dd/yyyy" for 2, "dd/mm/yyyy" for anything
// else) into sPattern, and the date text written in it; "" after a reported failure
// ("modMain:ConvertDate Method").
QString ConvertDate(const patronstore::clsRegistry &registry, const QString &sDate, QString &sPattern);

} // namespace ovmemdb
