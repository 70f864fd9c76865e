#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

// Counts how often a file is put in place anew, as the kernel saw it: the file created (a safe
// save of a new file links its finished copy into place) or another file renamed over it (a
// safe save of an existing file). QSettings writes only that way. Closing the file after
// opening it for writing is not counted: QSettings does that to test the file, writing nothing.
// Reads the kernel's queue when asked, so no event loop is needed.
//
//     testsupport::FileRewrites rewrites(platform::settingsFile());
//     root.SaveRegSettings(eOrvane);
//     QCOMPARE(rewrites.count(), 1);
namespace testsupport {

class FileRewrites
{
public:
    explicit FileRewrites(const QString &path)
        : m_name(QFileInfo(path).fileName().toLocal8Bit())
    {
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FileRewrites()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileRewrites(const FileRewrites &) = delete;
    FileRewrites &operator=(const FileRewrites &) = delete;

    bool isWatching() const { return m_fd >= 0 && m_watch >= 0; }

    // Rewrites of the file since the counter was made.
    int count()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char *name = buffer + at + sizeof(inotify_event);
                if (event.len > 0 && m_name == QByteArray(name))
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + event.len);
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_watch = -1;
    int m_count = 0;
};

} // namespace testsupport
