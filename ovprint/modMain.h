#pragma once

#include <QString>
#include <QStringList>

namespace ovdblib {
class clsOVRegPrint;
}

// The printing library's shared module: taking the bill data string apart, joining list
// elements, and handing out receipt numbers. Both the text bill and the spreadsheet bill use it.
//
// The bill data string has three sections separated by "|", each a list separated by ",":
//   times: station name, start time, end time, time used;
//   goods: one "name:amount" entry per goods line sold (an empty section when none);
//   user:  "category:charge", total.
// Nothing is quoted or escaped, which is why the console writes goods amounts with "." and no
// grouping: an amount of 1000 or more stays one entry.
namespace ovprint {

// The first, second and third section split at ",". A missing section is reported (error 9,
// under "modMain") and gives an empty list; an empty section gives an empty list.
QStringList GetTimeArray(const QString &sData);
// With bRemoveDescription every non-empty element keeps only its amount (mRemoveDescription).
QStringList GetGoodsArray(const QString &sData, bool bRemoveDescription);
QStringList GetUserArray(const QString &sData);

// The part of s after its first ":", without surrounding blanks; "" when s has no ":".
QString mRemoveDescription(const QString &s);

// Joins the elements, each without surrounding blanks, with a line feed (bNewLine) or ",".
// Mode 1 keeps empty elements, mode 2 skips them; any other mode gives "".
QString GetAllignedString(const QStringList &list, int nMode, bool bNewLine);

// Splits sText at the first sSep (letters of either case match) into sFirst and sSecond, both
// without surrounding blanks. When sSep is not found both keep their values.
void CetTwoFileds(const QString &sText, QString &sFirst, QString &sSecond, const QString &sSep);

// Counts the receipt counter on by one, saves the print settings section at once and gives the
// prefix followed by the new number. Every step ignores failures and goes on: past the largest
// 32-bit number the count starts again at 0. A number is never handed back, also when the bill
// fails afterwards.
QString GetNextReceiptNo(ovdblib::clsOVRegPrint *settings);

} // namespace ovprint
