#pragma once

// Whether the machine reports an internet connection, as the system's connected-state query
// answered it. The console asks before an update check.
namespace platform {

class INetworkState
{
public:
    virtual ~INetworkState() = default;
    virtual bool isConnected() = 0;
};

// Qt's network information: only a backend that positively reports no reachability counts as
// offline; with no backend, or an unknown state, the live-update program finds out itself.
class QtNetworkState : public INetworkState
{
public:
    bool isConnected() override;
};

} // namespace platform
