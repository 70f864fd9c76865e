#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// What every fuzz entry point needs: an application object, and fakes for the user so that a
// reported parse error answers at once instead of waiting for someone to press OK. Set up once
// per process and kept to its end.
namespace fuzzsupport {

inline testsupport::TestEnvironment &environment()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    static testsupport::TestEnvironment *env = [] {
        auto *created = new testsupport::TestEnvironment;
        created->messageBox.answerAllWith(platform::vb::ResultOK);
        return created;
    }();
    (void)application;
    // One input's boxes are of no interest to the next.
    env->messageBox.calls.clear();
    return *env;
}

using Entry = int (*)(const uint8_t *data, size_t size);

// The entry points the replay program holds, by target name (fuzz/CMakeLists.txt registers
// each).
inline std::map<std::string, Entry> &replayEntries()
{
    static std::map<std::string, Entry> entries;
    return entries;
}

struct ReplayEntry
{
    ReplayEntry(const char *name, Entry entry) { replayEntries().emplace(name, entry); }
};

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Puts the input into the file at the path, for the parsers that read a file. False when it
// cannot be written (the input is then skipped).
inline bool writeInput(const QString &path, const QByteArray &input)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input) == input.size();
}

} // namespace fuzzsupport
