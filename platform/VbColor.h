#pragma once

#include <QtGlobal>

// Colours as the original programs held them: &HBBGGRR for a fixed colour, &H800000nn for a
// system colour that follows the desktop's scheme. Logic keeps these values; only the widgets
// turn them into QColor (platform/widgets/VbGraphics.h).
namespace platform {

using OleColor = quint32;

namespace vbcolor {
inline constexpr OleColor SystemFlag = 0x80000000u;

inline constexpr OleColor ActiveTitleBar = 0x80000002u; // highlight
inline constexpr OleColor WindowBackground = 0x80000005u; // text box and cell background
inline constexpr OleColor InactiveBorder = 0x8000000Bu;
inline constexpr OleColor ButtonFace = 0x8000000Fu;
inline constexpr OleColor Button3DLight = 0x80000016u;
inline constexpr OleColor InfoBackground = 0x80000018u;

constexpr bool isSystem(OleColor color)
{
    return (color & SystemFlag) != 0;
}
} // namespace vbcolor

// VB's RGB(): red in the low byte.
constexpr OleColor RGB(int red, int green, int blue)
{
    return OleColor(red & 0xFF) | (OleColor(green & 0xFF) << 8) | (OleColor(blue & 0xFF) << 16);
}

} // namespace platform
