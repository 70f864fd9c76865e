#pragma once

#include "patronstore/ISearchSelectDialog.h"
#include "patronstore/clsMemberItem.h"

#include <QDialog>

class QLabel;

namespace platform {
class FlexGrid;
}

namespace patronstore {

// The modal list in which the user picks one of several members a search found: Enter or a
// double click takes the current row; the close box picks nothing. Due memberships and
// negative balances are marked light red.
class frmSearchSelect : public QDialog, public ISearchSelectDialog
{
    Q_OBJECT

public:
    explicit frmSearchSelect(QWidget *parent = nullptr);
    ~frmSearchSelect() override;

    bool Canceled() const override { return m_Canceled; }
    MemberCollection FinalResults() const override { return m_FinalResults; }
    bool Initialise(MemberCollection colSearchResults) override;
    void ShowModal(QObject *FormOwner) override;
    void Close() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mbLoadGrid();
    void mDisplayMember(int row, const MemberPtr &member);
    void mFitColumns();
    void mExtractMember(int row);
    bool mbCleanUpCollection(const QString &id);
    void fgMembers_DblClick();
    void fgMembers_KeyPress(int keyAscii);
    bool mResizeColumns(QEvent *event);
    int px(int twips) const;

    QLabel *lblSelect = nullptr;
    platform::FlexGrid *fgMembers = nullptr;

    MemberCollection m_results;
    MemberCollection m_FinalResults;
    bool m_Canceled = false;
    bool m_closingByCode = false;
    int m_dragCol = -1;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;
};

// Lets the host's searches show this dialog.
void installSearchSelect(PatronStoreHost &host);

} // namespace patronstore
