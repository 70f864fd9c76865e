#pragma once

#include "ovdblib/clsIPCItem.h"
#include "ovpro/config/FormControls.h"

#include <QString>

namespace ovpro::config {

class frmOV_OptionsForm;

// "6. Other": the two live-update options and the PC bookmarks (a display name per station).
// While bookmarks are in use every apply writes them to the main database at once.
class OtherTab
{
public:
    static constexpr int ColPCID = 0;
    static constexpr int ColBookmark = 1;

    explicit OtherTab(frmOV_OptionsForm &form);

    void mSetOther();
    void mApplyOther();

    bool AlwaysOnline() const { return m_alwaysOnline; }
    bool AutoCheck() const { return m_autoCheck; }
    // Follows the box at every click.
    bool UseBookmarks() const { return m_useBookmarks; }

    FormControl Frame2_1 { QStringLiteral("Frame2_1") };
    CheckBox chkAutoCheck { QStringLiteral("chkAutoCheck") };
    CheckBox chkAlwaysOnLine { QStringLiteral("chkAlwaysOnLine") };
    CheckBox chkUseBookmark { QStringLiteral("chkUseBookmark") };
    FormControl fraBookmark { QStringLiteral("fraBookmark") };
    GridControl fgBookmarks { QStringLiteral("fgBookmarks") };

    void chkUseBookmark_Click();
    void fgBookmarks_BeforeEdit(int Row, int Col, bool &Cancel);

private:
    bool mbLoadBookmarkGrid();
    bool mbSaveBookmarkGrid();
    ovdblib::PCItemPtr moGetPCItem(const QString &sKey);

    frmOV_OptionsForm &m_form;
    bool m_alwaysOnline = false;
    bool m_autoCheck = false;
    bool m_useBookmarks = false;
};

} // namespace ovpro::config
