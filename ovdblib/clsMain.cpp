/*
 * Owns the sign-on to the hall's database and loads its goods, billing categories (CalcNames),
 * strings, PC records and hooks into keyed collections, then writes them back. The constructor
 * reads the stored settings, signs on to the configured file and falls back to the default file;
 * every loader and writer then reaches the database through mConnection, which raises ObjectNotSet
 * when there is no connection. Each public method runs its body inside a Procedure that tags
 * numbered steps, and it returns true only when that body ran to its end. The CalcNames and Hooks
 * loaders first run checkTableData, which creates or fills the table. Get_PCItems reconciles the
 * stored PC rows with m_arrMax, and the PC writers go through PCRowWriter, so rows written before
 * a failure are kept.
 */
#include "ovdblib/clsMain.h"

#include "common/modErrorHandling.h"
#include "dbgate/clsSignOn.h"
#include "ovdblib/MainDatabase.h"
#include "ovdblib/modDBUpdates.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace ovdblib {
namespace {

using common::Deliverable;

// Joins the lines of message boxes and notifications.
const QString kCrLf = QStringLiteral("\r\n");

// Dereferences a collection that must already have been loaded; an unset pointer raises
// ObjectNotSet instead of being dereferenced.
template <typename T> vbrt::Collection<T> &required(const vbrt::CollectionPtr<T> &collection)
{
    if (!collection)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *collection;
}

// ADO's MoveFirst on a set without rows fails (3021); the loaders of billing categories and
// hooks rely on that to fail on a table their check could not fill.
void moveFirst(db::Recordset &rs)
{
    // On a freshly opened set, either end flag means there are no rows, so the error is raised
    // before MoveFirst runs.
    if (rs.Eof() || rs.Bof())
        vbrt::raise(db::errnum::NoCurrentRecord);
    rs.MoveFirst();
}

// Puts the screen pointer back to its default shape; it is called before message boxes and after a
// table check succeeds.
void defaultPointer()
{
    platform::pointer().setScreen(platform::PointerDefault);
}

// The check a loader runs before it reads CalcNames or Hooks: a missing table is created
// (older files lack both) and read again, an empty one is filled. A table that still cannot be
// read after its creation is reported like any other failure rather than tried for ever.
bool checkTableData(const QString &place, const QString &select, const std::function<db::Connection &()> &connection,
    const std::function<bool()> &createTable, const std::function<void()> &fillEmpty)
{
    common::Procedure proc(Deliverable::OVDBLib, place);
    bool result = false;
    // Allows one creation per call, so a second TableNotFound after the table was created goes to
    // the normal failure path.
    bool createdOnce = false;
    for (;;) {
        // Set only by the error handler, from createTable's result; when it stays false, the loop
        // ends with whatever result the last pass left.
        bool readAgain = false;
        proc.run(
            [&] {
                proc.step("01");
                db::Recordset rs;
                rs.Open(select, connection(), db::adOpenForwardOnly, db::adLockOptimistic);
                proc.step("02");
                // The set is closed before fillEmpty runs, because fillEmpty writes into this same
                // table.
                if (rs.Eof() || rs.Bof()) {
                    rs.Close();
                    fillEmpty();
                }
                // This is true even if fillEmpty could not write anything; the loader's own read
                // then meets the still empty table and fails in moveFirst.
                result = true;
                defaultPointer();
            },
            [&](const vbrt::VbError &e) {
                // Only a missing table met on the first open (step 01), and only once per call,
                // leads to creation; the handler returns true only in that case.
                if (e.number() != vbrt::errnum::TableNotFound || proc.currentStep() != QLatin1String("01")
                    || createdOnce)
                    return false;
                defaultPointer();
                createdOnce = true;
                // Example: the first pass raises TableNotFound at 01 and createTable returns true;
                // the second pass opens the new empty table, fillEmpty fills it, and the result
                // becomes true. If createTable returns false, the loop ends with result still
                // false.
                readAgain = createTable();
                return true;
            });
        if (!readAgain)
            return result;
    }
}

// The PC writers put every row of a hall (often 250) in one transaction, one commit in place of
// one per row. A writer that fails half-way still keeps the rows it wrote before the failing
// one: a hall must not lose the stations it had because one row could not be written.
class PCRowWriter
{
public:
    // Begins a transaction unless the holder already runs one; then the rows simply go into
    // the holder's, which decides about them.
    explicit PCRowWriter(db::Connection &connection)
        : m_connection(connection)
    {
        // A transaction begun by the holder, for example through BeginDBTransaction, is joined;
        // only a transaction begun here is committed or rolled back here.
        if (!connection.inTransaction()) {
            connection.BeginTrans();
            m_own = true;
        }
    }

    // Every row written: commit.
    void done()
    {
        if (m_own) {
            m_connection.CommitTrans();
            m_own = false;
        }
    }

    // After a failure: commits the rows written before it. Should that fail too, the
    // transaction is rolled back rather than left open. The failure being reported stays the
    // current error.
    void keepRowsWritten()
    {
        if (!m_own)
            return;
        // Cleared first, so that a second call, or a later done(), does nothing.
        m_own = false;
        // Keeps the error being reported, so that a failing CommitTrans or RollbackTrans inside
        // ignoringErrors cannot replace it; it is put back at the end.
        const vbrt::ErrObject reported = vbrt::Err();
        if (!common::ignoringErrors([&] { m_connection.CommitTrans(); }))
            common::ignoringErrors([&] { m_connection.RollbackTrans(); });
        vbrt::Err() = reported;
    }

private:
    db::Connection &m_connection;
    // True only while this object has begun a transaction that it has not yet ended.
    bool m_own = false;
};

} // namespace

clsMain::clsMain(QObject *parent)
    : QObject(parent)
{
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Class_Initialize"));
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("00");
        m_regMain = std::make_shared<clsRegMain>();
        // The stored settings are read first, because the database path comes from them.
        m_regMain->GetRegSettings(eOrvane);
        const std::shared_ptr<clsOVRegItem> settings = m_regMain->OVRegItem();

        const QString defaultPath = settings->DefaultDBFilePath();
        // An empty stored path means the default file is tried first; should that fail, step 03
        // tries the same file a second time.
        const QString path = settings->DBFilePath().isEmpty() ? defaultPath : settings->DBFilePath();

        proc.step("01");
        m_signOn = std::make_unique<dbgate::clsSignOn>();
        m_signOn->setDBPath(path);

        proc.step("02");
        // A file another program holds locked is the hall's database all the same: the sign-on
        // has said so, and the library's own file would be another hall's.
        if (m_signOn->IsInUse())
            return;
        if (m_signOn->IsConnectedOK()) {
            // Kept in memory: the store is written only when the fallback changed the path.
            settings->setDBFilePath(path);
        } else {
            proc.step("03");
            // The same sign-on object is pointed at the default file, and IsConnectedOK is asked
            // again for the new path.
            m_signOn->setDBPath(defaultPath);
            if (m_signOn->IsConnectedOK()) {
                platform::MsgBox(
                    QStringLiteral("Successfully connected to the default database at:") + kCrLf + defaultPath,
                    platform::vb::Information, common::errorTitle(common::Deliverable::OVDBLib));
                proc.step("04");
                settings->setDBFilePath(defaultPath);
                // Only this branch saves the settings, so the failing stored path is replaced by
                // the default in the store.
                settings->Save_OVRegSettings();
            } else {
                platform::MsgBox(QStringLiteral("Please copy ovdb21.mdb file into Orvane Pro/Dll folder and start "
                                                "the program again."),
                    platform::vb::Exclamation, common::errorTitle(common::Deliverable::OVDBLib));
            }
        }

        proc.step("10");
        // Protection is applied only when program row 3 exists and carries a different name; a
        // missing row counts as already checked.
        if (!mbCheckForLogViewAccess())
            PasswordProtectOVLogView(mConnectionPtr());
    });
}

clsMain::~clsMain()
{
    // The collections are released before the connection is closed, and errors in this part are
    // ignored; the sign-on and the settings object are released last.
    common::ignoringErrors([&] {
        m_values.reset();
        m_users.reset();
        m_strings.reset();
        m_pcItems.reset();
        m_hooks.reset();
        const std::shared_ptr<db::Connection> connection = mConnectionPtr();
        if (connection && connection->State() == db::adStateOpen)
            connection->Close();
    });
    m_signOn.reset();
    m_regMain.reset();
}

std::shared_ptr<clsRegMain> clsMain::OVRegObj()
{
    // Builds and loads the settings object on first demand if the constructor did not; afterwards
    // the same shared object is returned.
    if (!m_regMain) {
        m_regMain = std::make_shared<clsRegMain>();
        m_regMain->GetRegSettings(eOrvane);
    }
    return m_regMain;
}

bool clsMain::IsConnected() const
{
    return m_signOn && m_signOn->IsConnectedOK();
}

bool clsMain::IsInUse() const
{
    return m_signOn && m_signOn->IsInUse();
}

std::shared_ptr<db::Connection> clsMain::mConnectionPtr() const
{
    // Null when there is no sign-on; callers that need a connection go through mConnection, which
    // raises instead.
    return m_signOn ? m_signOn->DBConnection() : nullptr;
}

db::Connection &clsMain::mConnection() const
{
    const std::shared_ptr<db::Connection> connection = mConnectionPtr();
    if (!connection)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *connection;
}

QString clsMain::mPCKey(int n) const
{
    // Station 12 gets KeyPrefix() followed by "12"; the PC loaders and writers look records up by
    // these keys, so stations are expected under keys 1 to count with no gaps.
    return KeyPrefix() + QString::number(n);
}

bool clsMain::Get_ValuesCollection()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Get_ValuesCollection"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        db::Recordset rs;
        proc.step("01");
        // Goods-number order: the goods pane, the bill and the goods report list them so.
        rs.Open(QStringLiteral("SELECT * FROM Goods ORDER BY Goods_ID"), mConnection(), db::adOpenForwardOnly,
            db::adLockReadOnly);

        proc.step("02");
        if (rs.Eof() || rs.Bof()) {
            // Every goods line may have been deleted in the options; the console must start.
            m_values = vbrt::makeCollection<clsPOSItem>();
            rs.Close();
            result = true;
            return;
        }

        proc.step("03");
        // Created before the loop, so a failure part-way leaves m_values holding only the rows
        // read so far.
        m_values = vbrt::makeCollection<clsPOSItem>();
        proc.step("04");
        moveFirst(rs);
        while (!rs.Eof()) {
            proc.step("05");
            auto item = std::make_shared<clsPOSItem>();
            // Two decimals as the price is shown, read back with "." whatever the locale.
            const double price = vbrt::Val(
                vbrt::Format(rs.Fields(QStringLiteral("Goods_Rate")).Value().toDouble(), QStringLiteral("#####0.00")));
            proc.step("06");
            item->SetValues(price, rs.Fields(QStringLiteral("Goods_Caption")).Value().toString(),
                rs.Fields(QStringLiteral("Goods_ID")).Value().toLong());
            proc.step("07");
            // Keyed by the goods number as text; a repeated number raises from add and ends the
            // load.
            m_values->add(item, QString::number(item->POS_NO()));
            rs.MoveNext();
        }

        proc.step("08");
        result = true;
        rs.Close();
    });
    return result;
}

bool clsMain::Get_UsersCollection()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Get_UsersCollection"));
    bool result = false;
    bool duplicate = false;
    proc.run([&] {
        proc.step("00");
        // The check creates or fills CalcNames; if it fails, the load stops with false and m_users
        // is left as it was.
        if (!mbCheckCalcNamesTableData())
            return;

        proc.step("01");
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM CalcNames"), mConnection(), db::adOpenForwardOnly, db::adLockOptimistic);
        proc.step("03");
        m_users = vbrt::makeCollection<clsUserItem>();
        proc.step("04");
        // Raises on an empty table, which after the check happens only when the sample rows could
        // not be written.
        moveFirst(rs);
        while (!rs.Eof()) {
            proc.step("05");
            auto item = std::make_shared<clsUserItem>();
            proc.step("06");
            item->setCalcName(rs.Fields(QStringLiteral("CalcName")).Value().toString());
            item->setCalcData(rs.Fields(QStringLiteral("CalcData")).Value().toString());
            proc.step("07");
            try {
                m_users->add(item, item->CalcName());
            } catch (const vbrt::VbError &e) {
                // Names compare without case; the first row of a name wins.
                if (e.number() != vbrt::errnum::DuplicateKey)
                    throw;
                // The repeated row is dropped and the load goes on; the notice is sent only after
                // the Procedure ends.
                duplicate = true;
            }
            rs.MoveNext();
        }

        proc.step("08");
        m_totalUsersCount = static_cast<int16_t>(m_users->count());
        result = true;
        proc.step("09");
        rs.Close();
    });

    // Only a load that got through tells of the row it left out; a failed one has reported.
    if (duplicate && result) {
        // Goes out through the Notification signal; whatever is connected to it decides how to
        // show the text.
        emit Notification(QStringLiteral("Duplicate User Category found.") + kCrLf
            + QStringLiteral("One entry was removed to allow program to load.") + kCrLf
            + QStringLiteral("Please check currently loaded settings in Billing Options."));
    }
    return result;
}

bool clsMain::Get_StringDataCollection()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Get_StringDataCollection"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        db::Recordset rs;
        proc.step("01");
        // Identifier order, which is the order the options object reads and writes them in.
        rs.Open(QStringLiteral("SELECT * FROM StringData ORDER BY StringID"), mConnection(), db::adOpenDynamic,
            db::adLockOptimistic);

        proc.step("02");
        // Both flags set means no rows; unlike goods, an empty StringData table stops the load
        // with a message and returns false.
        if (rs.Eof() && rs.Bof()) {
            defaultPointer();
            platform::MsgBox(QStringLiteral("Data Base is Empty"), platform::vb::Exclamation,
                common::errorTitle(common::Deliverable::OVDBLib));
            rs.Close();
            return;
        }

        // Replaced only when rows exist, so an empty table leaves the previous collection in
        // place.
        m_strings = vbrt::makeCollection<clsStringData>();
        proc.step("03");
        while (!rs.Eof()) {
            auto item = std::make_shared<clsStringData>();
            // A string stored as NULL (a database edited by hand) holds no text: it is read as
            // empty, so that it does not end the load, and with it the console's start.
            const vbrt::Variant desc = rs.Fields(QStringLiteral("StringDesc")).Value();
            item->setStringDesc(desc.isNull() ? QString() : desc.toString());
            item->setStringID(static_cast<enumStringID>(rs.Fields(QStringLiteral("StringID")).Value().toLong()));
            // Keyed by the identifier's number as text: ID 14 gets the key "14".
            m_strings->add(item, QString::number(item->StringID()));
            rs.MoveNext();
        }

        proc.step("04");
        result = true;
        rs.Close();
    });
    return result;
}

// The trimmed text must be ASCII digits only and lie from MinStations to MaxStations; anything
// else gives nullopt. Examples: " 25 " gives 25, while "+25", "2.5", "" and a digit string too
// long for int all give nullopt.
std::optional<int16_t> clsMain::StationCount(const QString &sStored)
{
    const QString digits = sStored.trimmed();
    // Checked here because toInt alone would accept a leading sign.
    const bool allDigits = !digits.isEmpty()
        && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool ok = false;
    const int count = allDigits ? digits.toInt(&ok) : 0;
    if (!ok || count < MinStations || count > MaxStations)
        return std::nullopt;
    return static_cast<int16_t>(count);
}

bool clsMain::Get_PCItems()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Get_PCItems"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        // Such a count comes only from a value that could not be read; no station loses its
        // record, or gets a thousand new ones, for it.
        const auto refuseCount = [&] {
            vbrt::raise(vbrt::errnum::InvalidProcedureCall,
                QStringLiteral("The number of PCs (%1) is not a whole number from 1 to %2: no PC record was changed.")
                    .arg(m_arrMax)
                    .arg(MaxStations));
        };
        // Checked before anything is touched, so a bad count leaves both m_pcItems and the table
        // as they were.
        if (m_arrMax < 0 || m_arrMax > MaxStations)
            refuseCount();
        m_pcItems = vbrt::makeCollection<clsIPCItem>();
        db::Recordset rs;
        proc.step("01");
        rs.Open(QStringLiteral("SELECT * FROM PCItems"), mConnection(), db::adOpenDynamic, db::adLockOptimistic);

        // With no rows, stations 1 to m_arrMax are created and inserted; an m_arrMax of 0 inserts
        // nothing and still returns true.
        if (rs.Bof() || rs.Eof()) {
            proc.step("03");
            result = mbCreateDefaultPCItems();
        } else {
            proc.step("04");
            // Rows are taken in the table's order and keyed by PC_ID, so a repeated PC_ID raises
            // from add and ends the load.
            while (!rs.Eof()) {
                auto pc = std::make_shared<clsPCItem>();
                pc->setPCID(rs.Fields(QStringLiteral("PC_ID")).Value().toString());
                pc->setIPAddress(rs.Fields(QStringLiteral("IPAddress")).Value().toString());
                pc->setNetPath(rs.Fields(QStringLiteral("NetPath")).Value().toString());
                pc->setBookmark(rs.Fields(QStringLiteral("Bookmark")).Value().toString());
                m_pcItems->add(pc, pc->PCID());
                rs.MoveNext();
            }

            // Example with m_arrMax = 10: 8 rows add stations 9 and 10 and insert them; 12 rows
            // delete stations 11 and 12 from the table, then from the collection.
            const int count = m_pcItems->count();
            if (m_arrMax == count) {
                result = true;
            } else if (m_arrMax > count) {
                // New stations are numbered on from the row count, which matches only when the
                // stored rows are stations 1 to count.
                for (int n = count + 1; n <= m_arrMax; ++n) {
                    proc.step("05");
                    auto pc = std::make_shared<clsPCItem>();
                    mbNewDefaultPCItem(static_cast<int16_t>(n), *pc);
                    m_pcItems->add(pc, pc->PCID());
                }
                // Inserts only the records after the first count keys, that is, the new stations.
                result = mbInsertPCItems(count);
            } else {
                proc.step("06");
                // Shrinking to zero would delete every record, so a count below 1 is refused here
                // even though the empty-table branch accepts 0.
                if (m_arrMax < 1)
                    refuseCount();
                // The table rows go first; if their deletion fails, the collection keeps its extra
                // entries and result stays false.
                if (mbDeleteExtraPCItems()) {
                    for (int n = m_arrMax + 1; n <= count; ++n) {
                        proc.step("07");
                        m_pcItems->remove(mPCKey(n));
                    }
                    result = true;
                }
            }
        }
        rs.Close();
    });
    return result;
}

bool clsMain::Update_PCItems()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Update_PCItems"));
    bool result = false;
    std::optional<PCRowWriter> writer;
    proc.run(
        [&] {
            proc.step("00");
            const vbrt::Collection<clsIPCItem> &pcItems = required(m_pcItems);
            const int n = pcItems.count();
            // Begun only after the collection check, so an unloaded collection fails before any
            // transaction starts.
            writer.emplace(mConnection());
            for (int i = 1; i <= n; ++i) {
                proc.step("01");
                // Looked up by key, not position, so station i must be stored under mPCKey(i).
                const PCItemPtr pc = pcItems.item(mPCKey(i));
                proc.step("02");
                // Only the three editable columns change, and PC_ID picks the row; a record that
                // has no row changes nothing.
                mConnection().Execute(
                    QStringLiteral("UPDATE PCItems SET IPAddress=?,NetPath = ?,Bookmark = ? WHERE PC_ID=?"),
                    { pc->IPAddress(), pc->NetPath(), pc->Bookmark(), pc->PCID() });
            }
            writer->done();
            result = true;
        },
        [&](const vbrt::VbError &) {
            // On failure, the rows updated so far are committed rather than rolled back.
            if (writer)
                writer->keepRowsWritten();
            return false;
        });
    return result;
}

bool clsMain::Update_Values()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Update_Values"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        db::Connection &connection = mConnection();
        // The delete and every insert run in one transaction, which is committed only after the
        // last insert.
        db::Transaction transaction(connection);
        proc.step("01");
        // Every goods row is deleted and written again from m_values, so goods removed from the
        // collection disappear from the table.
        connection.Execute(QStringLiteral("DELETE FROM Goods"));
        for (const auto &item : required(m_values)) {
            proc.step("02");
            // The price goes in as a number: a locale's decimal comma never reaches the file.
            const QVariantList values = { item->POS_NO(), item->POSName(), item->UnitPrice() };
            proc.step("03");
            connection.Execute(
                QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES(?,?,?)"), values);
        }
        proc.step("04");
        transaction.commit();
        result = true;
    });
    return result;
}

bool clsMain::Update_Users()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Update_Users"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        db::Connection &connection = mConnection();
        db::Transaction transaction(connection);
        proc.step("01");
        connection.Execute(QStringLiteral("DELETE FROM CalcNames"));
        // Fetched after the delete, so a missing collection raises before the delete is committed.
        const vbrt::Collection<clsUserItem> &users = required(m_users);
        for (int i = 1; i <= users.count(); ++i) {
            proc.step("01");
            // Positional, 1-based access, so the rows are written in the collection's order.
            const auto &user = users.item(i);
            proc.step("02");
            const QVariantList values = { user->CalcName(), user->CalcData() };
            proc.step("03");
            connection.Execute(QStringLiteral("INSERT INTO CalcNames (CalcName,CalcData) VALUES(?,?)"), values);
        }
        transaction.commit();
        result = true;
    });
    return result;
}

bool clsMain::Update_StringData()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Update_StringData"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        // No transaction and no delete here: each identifier's row is updated in place, and a
        // string whose row is missing is not added.
        const vbrt::Collection<clsStringData> &strings = required(m_strings);
        for (int i = 1; i <= strings.count(); ++i) {
            proc.step("01");
            const auto &string = strings.item(i);
            // Each string goes to the row of its own identifier, whatever its place in the
            // collection.
            const QVariantList values = { string->StringDesc(), static_cast<int>(string->StringID()) };
            proc.step("03");
            mConnection().Execute(QStringLiteral("UPDATE StringData SET StringDesc=?\r\nWHERE StringID=?"), values);
        }
        result = true;
    });
    return result;
}

void clsMain::BeginDBTransaction()
{
    // Lets a holder group several writes; while this transaction is open, the PC writers join it
    // instead of committing on their own.
    mConnection().BeginTrans();
}

void clsMain::CommitDBTransaction()
{
    mConnection().CommitTrans();
}

void clsMain::RollBackDBTrans()
{
    mConnection().RollbackTrans();
}

bool clsMain::Get_Hooks()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Get_Hooks"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        if (!mbCheckHooksTableData())
            return;

        proc.step("01");
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Hooks"), mConnection(), db::adOpenForwardOnly, db::adLockOptimistic);
        proc.step("03");
        // Replaced before the rows are read, so a failed read leaves a partly filled set.
        m_hooks = std::make_shared<clsHooks>();
        proc.step("04");
        moveFirst(rs);
        while (!rs.Eof()) {
            proc.step("05");
            // Only HookData is read; the HookId column that Update_Hooks writes is not used here.
            m_hooks->CreateHookItem(rs.Fields(QStringLiteral("HookData")).Value().toString());
            rs.MoveNext();
        }
        result = true;
        proc.step("09");
        rs.Close();
    });
    return result;
}

bool clsMain::Update_Hooks()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:Update_Hooks"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        db::Connection &connection = mConnection();
        db::Transaction transaction(connection);
        proc.step("01");
        connection.Execute(QStringLiteral("DELETE FROM Hooks"));
        // Checked after the delete, inside the open transaction, whose only commit comes after the
        // last insert.
        if (!m_hooks)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        for (const auto &hook : required(m_hooks->Hooks())) {
            // Builds the HookData text for this hook, the same text that Get_Hooks later hands to
            // CreateHookItem.
            const QString line = m_hooks->CreateLine(*hook);
            proc.step("02");
            const QVariantList values = { static_cast<int>(hook->HookID()), line };
            proc.step("03");
            connection.Execute(QStringLiteral("INSERT INTO Hooks (HookId,HookData) VALUES(?,?)"), values);
        }
        transaction.commit();
        result = true;
    });
    return result;
}

bool clsMain::mbCheckCalcNamesTableData()
{
    return checkTableData(
        QStringLiteral("clsMain:mbCheckCalcNamesTableData"), QStringLiteral("SELECT * FROM CalcNames"),
        [this]() -> db::Connection & { return mConnection(); },
        [this] { return CreateCalcNamesTable(mConnectionPtr()); },
        [this] {
            // If the samples cannot be written, only a message is shown; the loader's moveFirst
            // then fails on the still empty table.
            if (!mbCreateSampleCalcNames()) {
                platform::MsgBox(QStringLiteral("No Charge rates in the DataBase.") + kCrLf
                        + QStringLiteral("Pelase update your Configuration settings!"),
                    platform::vb::Exclamation, common::errorTitle(common::Deliverable::OVDBLib));
            }
        });
}

bool clsMain::mbCreateSampleCalcNames()
{
    bool result = false;
    common::ignoringErrors([&] {
        // Built apart and assigned to m_users only when complete, because Update_Users writes
        // whatever m_users holds.
        auto samples = vbrt::makeCollection<clsUserItem>();
        for (const SampleCategory &sample : sampleCalcNames()) {
            auto item = std::make_shared<clsUserItem>();
            item->setCalcName(QString::fromLatin1(sample.CalcName));
            item->setCalcData(QString::fromLatin1(sample.CalcData));
            samples->add(item, item->CalcName());
        }
        m_users = samples;
        // Replaces all CalcNames rows with the samples; an error raised while building them is
        // swallowed and result stays false.
        result = Update_Users();
    });
    return result;
}

bool clsMain::mbCheckHooksTableData()
{
    // The result of mbCreateBlankHooks is dropped here; a table it could not fill is caught by the
    // moveFirst in Get_Hooks.
    return checkTableData(
        QStringLiteral("clsMain:mbCheckHooksTableData"), QStringLiteral("SELECT * FROM Hooks"),
        [this]() -> db::Connection & { return mConnection(); }, [this] { return CreateHooksTable(mConnectionPtr()); },
        [this] { mbCreateBlankHooks(); });
}

bool clsMain::mbCreateBlankHooks()
{
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:mbCreateBlankHooks"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        m_hooks = std::make_shared<clsHooks>();
        // One hook for each identifier from hiAfterOVStart to hiAfterClear inclusive, which relies
        // on the values between them being consecutive.
        for (int id = hiAfterOVStart; id <= hiAfterClear; ++id) {
            proc.step("01");
            auto hook = std::make_shared<clsHookItem>();
            proc.step("02");
            hook->setHookID(static_cast<EHookID>(id));
            proc.step("03");
            hook->setDescription(m_hooks->ConvertEHookToStr(hook->HookID()));
            proc.step("04");
            m_hooks->AddOverWrite(hook);
        }
        // Written at once, so the table is filled and m_hooks already holds the blank hooks when
        // Get_Hooks reads them back.
        result = Update_Hooks();
    });
    return result;
}

bool clsMain::mbCreateDefaultPCItems()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:mbCreateDefaultPCItems"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        // Starts from an empty collection; stations 1 to m_arrMax get default records, and all of
        // them are inserted (first = 0).
        m_pcItems = vbrt::makeCollection<clsIPCItem>();
        for (int n = 1; n <= m_arrMax; ++n) {
            proc.step("02");
            auto pc = std::make_shared<clsPCItem>();
            mbNewDefaultPCItem(static_cast<int16_t>(n), *pc);
            m_pcItems->add(pc, pc->PCID());
        }
        proc.step("03");
        result = mbInsertPCItems(0);
    });
    return result;
}

void clsMain::mbNewDefaultPCItem(int16_t n, clsIPCItem &record) const
{
    common::ignoringErrors([&] {
        // The unconfigured values are set directly; on a clsPCItem, the setters would map blanks
        // to these same values anyway.
        record.setPCID(mPCKey(n));
        record.setIPAddress(QString::fromLatin1(UnconfiguredIPAddress));
        record.setNetPath(QString::fromLatin1(UnconfiguredNetPath));
        record.setBookmark(QStringLiteral(" "));
    });
}

// Inserts the records after the first `first` keys: first = 8 with 10 records inserts stations 9
// and 10.
bool clsMain::mbInsertPCItems(int first)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:mbInsertPCItems"));
    bool result = false;
    std::optional<PCRowWriter> writer;
    proc.run(
        [&] {
            proc.step("00");
            const vbrt::Collection<clsIPCItem> &pcItems = required(m_pcItems);
            writer.emplace(mConnection());
            for (int n = first + 1; n <= pcItems.count(); ++n) {
                proc.step("01");
                const PCItemPtr pc = pcItems.item(mPCKey(n));
                const QVariantList values = { pc->PCID(), pc->IPAddress(), pc->NetPath(), pc->Bookmark() };
                proc.step("04");
                mConnection().Execute(
                    QStringLiteral("INSERT INTO PCItems (PC_ID,IPAddress,NetPath,Bookmark)\r\nVALUES (?,?,?,?)"),
                    values);
            }
            writer->done();
            result = true;
        },
        [&](const vbrt::VbError &) {
            if (writer)
                writer->keepRowsWritten();
            return false;
        });
    return result;
}

bool clsMain::mbDeleteExtraPCItems()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:mbDeleteExtraPCItems"));
    bool result = false;
    std::optional<PCRowWriter> writer;
    proc.run(
        [&] {
            proc.step("00");
            const vbrt::Collection<clsIPCItem> &pcItems = required(m_pcItems);
            writer.emplace(mConnection());
            // Deletes stations m_arrMax + 1 to the last record from the table only; Get_PCItems
            // removes them from the collection afterwards.
            for (int n = m_arrMax + 1; n <= pcItems.count(); ++n) {
                proc.step("01");
                const PCItemPtr pc = pcItems.item(mPCKey(n));
                proc.step("02");
                mConnection().Execute(QStringLiteral("DELETE FROM PCItems\r\nWHERE PC_ID=?"), { pc->PCID() });
            }
            writer->done();
            result = true;
        },
        [&](const vbrt::VbError &) {
            if (writer)
                writer->keepRowsWritten();
            return false;
        });
    return result;
}

bool clsMain::mbCheckForLogViewAccess()
{
    common::Procedure proc(Deliverable::OVDBLib, QStringLiteral("clsMain:mbCheckForLogViewAccess"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        db::Recordset rs;
        // Program row 3 is read through a bound parameter; when the row exists, its name must
        // match exactly, case included.
        rs.Open(QStringLiteral("SELECT * from Program where Program_ID = ?"), { 3 }, mConnection(),
            db::adOpenForwardOnly, db::adLockReadOnly);
        proc.step("02");
        if (rs.Eof() || rs.Bof())
            result = true;
        else
            result = rs.Fields(QStringLiteral("ProgramName")).Value().toString() == QLatin1String("OVLog View");
        rs.Close();
    });
    return result;
}

} // namespace ovdblib
