#pragma once

#include "patronstore/clsMemberItem.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class ListView;
class StatusBar;
} // namespace platform

namespace ovmemdb {

class modMain;

// Finds members by identifier, names, address and dates, lists the matches, and opens one for
// viewing or updating, or deletes it. The main window shows its own one modally; the quick-check
// window shows a new one, modeless, with the results of its check.
class frmSearch : public QDialog
{
    Q_OBJECT

public:
    explicit frmSearch(modMain &program, QWidget *parent = nullptr);
    ~frmSearch() override;

    // Loading the window: its size from the settings, then the date pattern; errors ignored.
    void Form_Load();

    // Put the text into the forename, surname or identifier box.
    void setFirstName(const QString &text);
    void setLastName(const QString &text);
    void setMemberID(const QString &text);

    // Lists the results of the last search of the program's shared search object.
    bool ShowResultsForTurret();

    patronstore::MemberPtr SelectedMember() const { return m_selected; }

protected:
    void done(int result) override;

private:
    void mSetGUI();
    void mEnableSearch();
    void cmdSearch_Click();
    void mClearAll();
    void mShowResults(const patronstore::MemberCollection &results);
    bool mbPopulateMember();
    void lvwSearch_MouseUp(Qt::MouseButton button);
    void mViewMember();
    void mUpdateMember();
    void mDeleteMember();
    int tx(int twips) const;
    int ty(int twips) const;

    modMain &m_program;
    QString m_datePattern;
    patronstore::MemberPtr m_criteria;
    patronstore::MemberPtr m_selected;
    // The results the list shows: a later search elsewhere in the program replaces the shared
    // object's results, not these.
    patronstore::MemberCollection m_listed;

    QGroupBox *fraFullSearch = nullptr;
    QGroupBox *fraPersonalDetails = nullptr;
    QLineEdit *txtMemberID = nullptr;
    QLineEdit *txtForename = nullptr;
    QLineEdit *txtSurname = nullptr;
    QLineEdit *txtAddress = nullptr;
    QLineEdit *txtCreateDate = nullptr;
    QLineEdit *txtDueDate = nullptr;
    QList<QLineEdit *> m_criteriaBoxes;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClear = nullptr;
    QLabel *Label0 = nullptr;
    platform::ListView *lvwSearch = nullptr;
    platform::StatusBar *stbSearch = nullptr;
    QMenu *mnuPopUp = nullptr;
};

} // namespace ovmemdb
