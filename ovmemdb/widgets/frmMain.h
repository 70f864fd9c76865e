#pragma once

#include "patronstore/clsMemberItem.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;

namespace patronaccnt {
class ucPatronAccnt;
}
namespace platform {
class ListView;
class StatusBar;
} // namespace platform

namespace ovmemdb {

class modMain;

// The members program's main window: all members and the members whose membership is due in
// two lists on tabs, the account pane of the member last selected, and every other action
// (search, create, view, update, delete, print, preferences, help). Closing it ends the
// program unless the quick-check window has been shown, which then comes back.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(modMain &program);
    ~frmMain() override;

    // Prepares the window for a view mode (1 quick start, 2 all, 3 due, 4 new member) before it
    // is shown.
    bool Initialise(int eMode);
    // Reloads both lists; the all-members tab is left in front.
    void UpdateClientView();
    // Closes the window without the exit question (the Exit item, the program).
    void Unload();

    int ViewMode() const { return m_viewMode; }
    patronstore::MemberPtr SelectedMember() const { return m_selected; }

    // A toolbar button by its key: the window is busy while the action runs.
    void tbrMain_ButtonClick(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mBuildMenus();
    void mBuildToolbar();
    bool mbSet_GUI();
    bool mbShowAll();
    bool mbShowDue();
    bool mbShowList(bool bDue);
    bool mbPopulateMember(platform::ListView &lvw);
    void mDisplayAccount();
    void mDeleteMember();
    void mAskAndDelete();
    void mPrint(bool bToPrinter);
    void mPreferences();
    void mSearch();
    void lvw_MouseUp(platform::ListView &lvw, Qt::MouseButton button);
    void lvwAll_KeyUp();
    void SSTab_Click(int tab);
    void mLayout();
    void mSaveWindowPlace();
    int tx(int twips) const;
    int ty(int twips) const;

    modMain &m_program;
    int m_viewMode = 0;
    patronstore::MemberPtr m_selected;
    QString m_datePattern;
    bool m_closingByCode = false;

    QToolBar *tbrMain = nullptr;
    QHash<QString, QAction *> m_buttons;
    QWidget *m_client = nullptr;
    patronaccnt::ucPatronAccnt *ucPatronAccnt1 = nullptr;
    QTabWidget *SSTab = nullptr;
    platform::ListView *lvwAll = nullptr;
    platform::ListView *lvwDue = nullptr;
    platform::StatusBar *stbMain = nullptr;
    QMenu *mnuPopUp = nullptr;
    QTimer *tmrClock = nullptr;
};

} // namespace ovmemdb
