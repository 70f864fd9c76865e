#pragma once

#include "common/widgets/AboutBox.h"

#include <QString>

namespace ovmemdb {

// The members program's About box: name, version and notices; OK closes it, "System Info..."
// starts the system information tool.
class frmAbout : public common::AboutBox
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
};

// "major.minor.revision" of the program.
QString ProgramVersion();

} // namespace ovmemdb
