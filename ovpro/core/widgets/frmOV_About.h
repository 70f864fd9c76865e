#pragma once

#include "common/widgets/AboutBox.h"

#include <QString>

class QLabel;

namespace ovpro {

// The Help menu's about box: name, version, notices, the system information tool and the
// vendor's contact page.
class frmOV_About : public common::AboutBox
{
    Q_OBJECT

public:
    explicit frmOV_About(QWidget *parent = nullptr);

private:
    void lblContact_Click();

    QLabel *lblContact = nullptr;
};

// The vendor's contact page.
QString ContactPageAddress();

} // namespace ovpro
