#pragma once

#include "ovpro/core/clsOW_Member.h"

namespace ovan14 {
class ctlOvan14;
}

namespace ovpro {

// A post-paid session passes between the shared panel and its station's record whole: its times,
// the moments it began and ended (which count its whole days), its amounts and its goods.
void TakePostPaidSession(clsOW_Member &objMember, ovan14::ctlOvan14 &panel);
void LoadPostPaidSession(ovan14::ctlOvan14 &panel, const clsOW_Member &objMember);

} // namespace ovpro
