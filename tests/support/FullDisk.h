#pragma once

#include <QtGlobal>

#include <signal.h>
#include <sys/resource.h>

// A disk that is full past a given size, for the code that must survive one: while a FullDisk
// lives, the kernel refuses every write that would make a file of this process larger than the
// given number of bytes, and takes the part of a write that still fits, as a full disk does
// (the process's file size limit, RLIMIT_FSIZE). No mount and no special rights are needed, so
// it runs wherever the tests run. A refused write fails with an error instead of sending the
// signal that would end the process.
//
//     testsupport::FullDisk full(QFileInfo(log).size() + 10);   // the log takes 10 more bytes
//     writeTheLine();
//
// Only files written while it lives are held to the limit; leave it (its scope) before checking
// what is on disk with anything that writes.
namespace testsupport {

class FullDisk
{
public:
    explicit FullDisk(qint64 largestFileSize)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &m_signal);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit full = m_limit;
        full.rlim_cur = static_cast<rlim_t>(largestFileSize);
        m_active = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_signal, nullptr);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // False when the limit could not be set (a test then has nothing to show).
    bool isActive() const { return m_active; }

private:
    rlimit m_limit {};
    struct sigaction m_signal = {};
    bool m_active = false;
};

} // namespace testsupport
