#pragma once

#include "patronstore/clsMemberItem.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovmemdb {

class modMain;

// The small counter window: a first name, last name or identifier typed in says at once whether
// that membership is valid or expired; the member found can be opened for updating, and the
// main window opened. Closing it ends the program unless the main window is shown.
class frmTurret : public QWidget
{
    Q_OBJECT

public:
    explicit frmTurret(modMain &program);
    ~frmTurret() override;

    patronstore::MemberPtr CheckedMember() const { return m_checked; }
    // The key of the result picture ("user", "userdue", "group", "notfound"; "" before a check).
    QString ResultPicture() const { return m_picture; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void txtSearchCriteria_Change();
    void cmdCheck_Click();
    void cmdUpdate_Click();
    void cmdRunMain_Click();
    void mShowResult(const QString &text, const QString &picture);

    modMain &m_program;
    patronstore::MemberPtr m_checked;
    QString m_picture;

    QGroupBox *fraCheckMember = nullptr;
    QLineEdit *txtSearchCriteria = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cboCheckCriteria = nullptr;
    QPushButton *cmdCheck = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdRunMain = nullptr;
    QLabel *lblCheckStatus = nullptr;
    QLabel *imgResults = nullptr;
};

} // namespace ovmemdb
