#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

class VbFile;

// What VB's file statements kept per program: the open files (so a second open of the same
// path is refused and Reset closes them all) and the one search that Dir starts and Dir()
// walks. A program's Context holds one of each.
struct OpenFileTable
{
    OpenFileTable() = default;
    // Files still open when their table goes keep working; they just leave no entry behind.
    ~OpenFileTable();
    OpenFileTable(const OpenFileTable &) = delete;
    OpenFileTable &operator=(const OpenFileTable &) = delete;

    std::vector<VbFile *> files;
};

struct DirSearch
{
    bool started = false;
    QStringList names;
    qsizetype next = 0;
};

} // namespace platform
