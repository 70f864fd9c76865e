#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

// One statement of a creation script, with its bound values (a default row).
struct Statement
{
    QString sql;
    QVariantList values;
};

// Makes a new database at path, whole or not at all: the file is made beside the path under a
// name of its own (the path's, ".~" and five letters or digits), held locked (flock) while the
// script runs there in one transaction, and put at the path once that is committed (its folder
// synced then). False, with nothing made, when a file stands at the path, or another program puts
// one there first. What a program killed while making the database left beside the path (such a
// file no program holds locked, and its journal) is removed first; a file another program is
// making now is left to it. Raises E_FAIL when it cannot be made, described in words with the
// system's reason (platform::SystemFaultReason: "the disk is full"); the path is then as it was.
bool createNewDatabase(const QString &path, const QList<Statement> &statements);
bool createNewDatabase(const QString &path, const QStringList &statements);

// What programs killed while they made the database at the path left beside it goes: each such
// file no program holds locked any more, and its journal; a file another program is making now is
// left to it. A making does this first; a start that makes nothing asks it itself.
void removeLeftBeside(const QString &path);

// The one box of a start that cannot make a database (sDatabase "members database") at sPath,
// sReason why, in words with the system's reason: critical, titled sTitle, the program's title,
// which it also names as ending.
void tellDatabaseNotMade(const QString &sDatabase, const QString &sPath, const QString &sReason, const QString &sTitle);

} // namespace db
