#pragma once

#include <QString>

#include <memory>

class QLockFile;

// App.PrevInstance: one running copy of a program per user. The lock is a lock file named after
// the program in the per-user runtime folder; a copy that crashed leaves a stale file that the
// next start takes over, because the lock records the process that holds it.
namespace platform {

class InstanceLock
{
public:
    // folder: where the lock file goes; empty: the per-user runtime folder.
    explicit InstanceLock(const QString &programName, const QString &folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this object holds the lock (now or already); False while another process holds it.
    bool tryLock();
    bool isLocked() const;
    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
