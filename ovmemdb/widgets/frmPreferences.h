#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;

namespace ovmemdb {

class modMain;

// The members program's two preferences: the view it opens with and the date format of member
// dates. Each choice is stored the moment it is made; a new date format rewrites the dates
// already stored, once the operator agrees.
class frmPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit frmPreferences(modMain &program, QWidget *parent = nullptr);

    bool Initialise();
    // Stored dates were rewritten: the main window's lists must be reloaded.
    bool RefreshMain() const { return m_RefreshMain; }

private:
    bool mbSet_GUI();
    void cboStartUpFrom_Click();
    void mChangeDateFormat(bool monthFirst);

    modMain &m_program;
    bool m_RefreshMain = false;

    QLabel *Label4 = nullptr;
    QComboBox *cboStartUpFrom = nullptr;
    QLabel *Label3 = nullptr;
    QRadioButton *optEuro = nullptr;
    QRadioButton *optUSA = nullptr;
};

} // namespace ovmemdb
