#pragma once

#include <QString>

namespace guardlink {

// Asks the operator, through the file dialog, for a station's guard file again after it could
// not be written. Made for one question and dropped after it.
class frmRefreshPath
{
public:
    // True when a file other than sNetworkPath was picked; cancelling gives false.
    bool Show_RefreshPath(const QString &sName, const QString &sNetworkPath);
    QString RefreshedPath() const { return m_RefreshedPath; }

private:
    QString m_RefreshedPath;
};

} // namespace guardlink
