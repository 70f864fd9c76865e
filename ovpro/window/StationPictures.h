#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

namespace ovpro {

// The image list imgSystems: a picture of a station's state for every key of the station grid's
// pictures (onewin::StationPictureKey).
QHash<QString, QPixmap> StationPictures();

} // namespace ovpro
