#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The members program's pictures, drawn rather than shipped: a member ("user"), a member whose
// membership is due ("userdue"), several members ("group"), nobody found ("notfound"), and the
// toolbar's "new", "update" and "delete" marks over a member and its "help".
namespace ovmemdb {

QPixmap MemberPicture(const QString &key, int size);
// The small-image list of the member lists: "user" and "userdue".
QHash<QString, QIcon> MemberListIcons();

} // namespace ovmemdb
