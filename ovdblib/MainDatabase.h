#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The main database "ovdb21.mdb": its tables, the rows a new hall starts with, and the creation
// of a fresh file. The data service only ever creates CalcNames and Hooks in an existing file
// (modDBUpdates); everything else comes with the file made here.
namespace ovdblib {

// The file name the data service looks for.
inline constexpr const char *MainDatabaseFileName = "ovdb21.mdb";

// The billing categories an empty CalcNames table is filled with: one per rate model (0 simple,
// 2 linked time slices, 1 day-time), each with a minimum charge of 1.
struct SampleCategory
{
    const char *CalcName;
    const char *CalcData;
};
const std::array<SampleCategory, 3> &sampleCalcNames();

// The fixed DDL of the two tables that older files may lack. Jet's MEMO becomes TEXT, so a
// rate plan or hook line that happens to look like a number is kept as the text it is.
QString createCalcNamesTableStatement();
QString createHooksTableStatement();

// The settings strings of a new file, StringID 1 to 9 (enumStringID) in order.
const std::array<const char *, 9> &defaultStringData();

// Makes a new main database at path with every table and its default rows, whole or not at all
// (db::createNewDatabase): false, nothing made, when a file stands at the path or another program
// puts one there first. Raises, with the system's reason in words, when it cannot be made.
bool CreateNewMainDatabase(const QString &path);

} // namespace ovdblib
