#pragma once

#include <QPixmap>
#include <QString>

namespace ovlivupd {

// The transfer window's image list: "netgreen", "netblue", "grey", "darkgreen", "green",
// "rainbow", "pink", "blue", "darkblue" and "closed". Screens are plain colours, "net" pictures
// show a globe; drawn, so the program needs no picture files. A null pixmap for any other key.
QPixmap TransferIcon(const QString &key);

} // namespace ovlivupd
