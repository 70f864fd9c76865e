#pragma once

#include "platform/vbrt/Currency.h"

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}
namespace vbrt {
class Variant;
}

// The members database "memdb.mdb": members, their accounts and the accounts' transactions.
// The service itself never creates a table; the file comes from here (a hall's first start and
// the tests make it).
namespace patronstore {

inline constexpr const char *MembersDatabaseFileName = "memdb.mdb";

// Makes a new, empty members database at path, whole or not at all (db::createNewDatabase):
// false, nothing made, when a file stands at the path or another program puts one there first.
// Raises, with the system's reason in words, when it cannot be made.
bool CreateNewMembersDatabase(const QString &path);

// What the installer left on a hall's first machine for every program of the suite, made by the
// start of whichever program comes first (the console, the members program, the reports program,
// the log viewer): the program folders, the default main database and, at the hall's first start
// alone (ovdblib::isHallsFirstStart, asked before anything is made), "memdb.mdb" in the Dll
// folder, made empty. Each database is made whole or not at all (db::createNewDatabase), the
// members database first, so that a start cut short anywhere leaves the next one the hall's first
// still, to make what is missing. A members database missing at a later start (a backup or a
// restore has moved it away) is never made here: an empty one in its place would book the running
// members' sessions charging nobody. What cannot be made, a folder included, is told in one box
// titled sTitle, in words with the system's reason (db::tellDatabaseNotMade), and the start must
// end: false.
bool InstallHallsDatabases(const QString &sTitle);

// Brings a members database made by an earlier release to this release's layout, in one
// transaction: the money columns of Accounts and Transactions, once columns of numbers with a
// binary fraction, keep each amount exactly (StoredMoney), carried over as the amount it was
// written as.
// A file already in this layout, or a table of a layout the suite never made, is left as it
// is. Raises the database layer's error; the file is then as it was.
void UpgradeMembersDatabase(db::Connection &connection);

// Raises TableNotFound ("no such table: Members"), as a statement on it would, for the first
// table of a members database the file lacks: an emptied file, or another program's database,
// is no members database.
void RequireMembersTables(db::Connection &connection);

// What is wrong with a file that is no members database, or a damaged one, in words naming it:
// "the members database is damaged: it has no table Members".
QString DamagedMembersDatabase(const QString &sWhatIsWrong);

// The message for a change that would take a balance beyond what an account holds; the members
// program and the account pane both give it, and nothing is stored then.
inline const QString BallanceBeyondRange
    = QStringLiteral("Amount: the balance would leave the range an account holds (922337203685477.58 either way).");
// What a report shows for a sum of balances that no amount of the currency holds.
inline const QString SumBeyondRange = QStringLiteral("out of range");

// An amount of the members database: the balance of an account, or the credit, debit or
// balance line of a transaction. It is read back to the ten-thousandth however large, where a
// number with a binary fraction loses the last digits of amounts beyond fifteen digits: stored
// as a number where a number holds it exactly, as exact decimal text ("922337203685477.01")
// where none does. A number written into the file by hand beyond the currency's range is kept
// as that number: it can be shown, but never computed with or stored.
class StoredMoney
{
public:
    StoredMoney() = default;
    StoredMoney(vbrt::Currency amount)
        : m_amount(amount)
    { }

    // A number as the console's pane and older files hand it over: the amount whose shortest
    // decimal text is the number's, rounded half to even to the ten-thousandth.
    static StoredMoney fromDouble(double value);
    // A field of a row. Raises 94 for Null and 13 for a text that is no number, as reading the
    // field as a number does; named (sWhat: "the balance of member 1's account"), 13 says in
    // words that the database is damaged there.
    static StoredMoney read(const vbrt::Variant &field, const QString &sWhat = {});

    bool fits() const { return m_fits; }
    // Raises 6 (Overflow) for a number beyond the currency's range.
    vbrt::Currency amount() const;
    double toDouble() const;
    // The value bound into a statement: a whole number, a number with a fraction for an amount
    // of up to fifteen significant digits, or else the exact decimal text. Raises as amount()
    // does.
    QVariant bound() const;

    // The same amount, or the same number beyond the range.
    friend bool operator==(const StoredMoney &a, const StoredMoney &b)
    {
        return a.m_fits == b.m_fits && (a.m_fits ? a.m_amount == b.m_amount : a.m_beyond == b.m_beyond);
    }

private:
    vbrt::Currency m_amount;
    bool m_fits = true;
    double m_beyond = 0;
};

} // namespace patronstore
