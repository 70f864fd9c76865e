#pragma once

#include "panes/sessiontext/SessionText.h"

#include <QString>

#include <cstdint>

// The pre-paid panel library's own names for the shared session-text routines.
namespace ovan21 {

// Reports a caption of fewer than two words as "ucB4Screen:GetPCNameFromCaption" (title
// "PC panel").
inline QString GetPCNameFromCaption(const QString &sCaption, int16_t &nPCNo)
{
    return panes::GetPCNameFromCaption(
        sCaption, nPCNo, common::Deliverable::Ovan21, QStringLiteral("ucB4Screen:GetPCNameFromCaption"));
}

using panes::mdValueFromCaption;

} // namespace ovan21
