#pragma once

#include <QString>

// The members database "memdb.mdb": members, their accounts and the accounts' transactions.
// The service itself never creates a table; the file comes from here (the installer and the
// tests make it).
namespace patronstore {

inline constexpr const char *MembersDatabaseFileName = "memdb.mdb";

// Creates a new, empty members database at path in one transaction. A file that already holds
// any of the tables is left as it was. Raises the database layer's error on failure; a file
// this call created is removed again.
void CreateMembersDatabase(const QString &path);

// What the installer left on a hall's first machine: "memdb.mdb" in the Dll folder, made empty
// when it is missing (the folder must exist). Raises as CreateMembersDatabase does.
void CreateDefaultMembersDatabase();

} // namespace patronstore
