#pragma once

#include <QString>

#include <cstdint>

// The pieces of a station panel's session text that do not need the panel.
namespace ovan21 {

// "PC 12" from "PC 12" or "PC 12 spare", with nPCNo set to 12. A caption of fewer than two
// words is reported ("ucB4Screen:GetPCNameFromCaption", title "PC panel") and gives "".
QString GetPCNameFromCaption(const QString &sCaption, int16_t &nPCNo);

// The amount a label shows: the caption trimmed, every currency sign removed, read as a number
// with "," grouping; anything else (an empty caption included) gives 0.
double mdValueFromCaption(const QString &caption, const QString &sign);

} // namespace ovan21
