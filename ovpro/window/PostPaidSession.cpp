/*
 * Copies one post-paid session between a ctlOvan14 panel and a station's clsOW_Member, field by
 * field. TakePostPaidSession copies from the panel to the record, and LoadPostPaidSession copies
 * the same fields back the other way.
 */
#include "ovpro/window/PostPaidSession.h"

#include "panes/ovan14/ctlOvan14.h"

namespace ovpro {

void TakePostPaidSession(clsOW_Member &objMember, ovan14::ctlOvan14 &panel)
{
    objMember.setEndTime(panel.OW_EndTime());
    objMember.setStartTime(panel.OW_StartTime());
    objMember.setStartedAt(panel.OW_StartedAt());
    objMember.setEndedAt(panel.OW_EndedAt());
    objMember.setTotalTime(panel.OW_TotalTime());
    objMember.setTotalGoods(panel.OW_TotalGoods());
    objMember.setTotalUser(panel.OW_UsersCharge());
    objMember.setUserName(panel.OW_UserName());
    objMember.setTotal(panel.OW_TotalAll());
    objMember.setLogString(panel.LogString());
    objMember.setInUse(panel.InUse());
    // The panel writes its goods into the record's own POSs collection.
    panel.OW_RetrivePOS(*objMember.POSs());
}

void LoadPostPaidSession(ovan14::ctlOvan14 &panel, const clsOW_Member &objMember)
{
    panel.setOW_EndTime(objMember.EndTime());
    panel.setOW_StartTime(objMember.StartTime());
    panel.setOW_StartedAt(objMember.StartedAt());
    panel.setOW_EndedAt(objMember.EndedAt());
    panel.setOW_TotalTime(objMember.TotalTime());
    panel.setOW_TotalGoods(objMember.TotalGoods());
    panel.setOW_UsersCharge(objMember.TotalUser());
    panel.setOW_UserName(objMember.UserName());
    panel.setOW_TotalAll(objMember.Total());
    panel.setLogString(objMember.LogString());
    panel.setInUse(objMember.InUse());
    // The panel is given the record's POSs collection rather than an item-by-item copy.
    panel.setGoodsCollection(objMember.POSs());
}

} // namespace ovpro
