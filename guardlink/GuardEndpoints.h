#pragma once

#include <QString>

namespace guardlink {

// Where the link listens and where the guards listen. The guards answer to port 5001 and
// listen on port 1001; both are only defaults so that a test or a second console on the same
// machine can use other ports.
struct GuardEndpoints
{
    QString bindAddress; // "" listens on every IPv4 interface
    quint16 localPort = 5001;
    quint16 remotePort = 1001;
};

} // namespace guardlink
