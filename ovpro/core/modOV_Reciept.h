#pragma once

#include "ovdblib/clsPOSItem.h"
#include "platform/vbrt/Collection.h"

#include <QString>

namespace ovpro {

class clsOV_Main;

// The bill data string of a saved session, built from the station panel's log string
// ("PC 3, 14:05,15:35,1:30|1.2,,1234.5|Standard %10:£2.7, £1238.4"): the times and the rate
// plan part are kept as they are, and every goods amount that was written becomes an entry of
// the goods line at the same position in the session's goods (the goods pane's rows; without
// them, the console's goods list), "Cake:£1234.50". Amounts are
// written with "." and no grouping: the bill printer splits the goods at ",", so an amount of
// 1000 or more must stay one entry. Blank amounts (nothing sold) are left out; no goods gives
// an empty middle section. A log string with fewer than three parts, or an amount without a
// goods line, is reported and gives "".
QString FormatForPrint(
    clsOV_Main &objMain, const QString &sLogString, const vbrt::CollectionPtr<ovdblib::clsPOSItem> &colGoods = {});

} // namespace ovpro
