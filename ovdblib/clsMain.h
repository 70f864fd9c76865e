#pragma once

#include "ovdblib/clsHooks.h"
#include "ovdblib/clsIPCItem.h"
#include "ovdblib/clsPOSItem.h"
#include "ovdblib/clsRegMain.h"
#include "ovdblib/clsStringData.h"
#include "ovdblib/clsUserItem.h"
#include "platform/vbrt/Collection.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
namespace dbgate {
class clsSignOn;
}

namespace ovdblib {

// The data service: opens the main database named by the console's settings (falling back on
// the one beside the library) and loads and writes the console's lists: goods, billing
// categories, settings strings, client PCs and hooks. Each list has a loader (Get_) that
// rebuilds it from its table and a writer (Update_) that writes back whatever the collection
// holds. Failures are reported to the operator and give false; nothing is raised to the holder
// except by the three transaction procedures.
//
//     clsMain data;
//     if (data.IsConnected() && data.Get_ValuesCollection() && data.Get_UsersCollection()) ...
//     data.setArrMax(stations);
//     data.Get_PCItems();
class clsMain : public QObject
{
    Q_OBJECT

public:
    // Loads the console's settings and opens the database; never fails (IsConnected says
    // whether the database opened). Upgrades the log viewer's rights when they are not yet.
    explicit clsMain(QObject *parent = nullptr);
    ~clsMain() override;

    std::shared_ptr<clsHooks> Hooks() const { return m_hooks; }
    void setHooks(std::shared_ptr<clsHooks> hooks) { m_hooks = std::move(hooks); }

    // The prefix of the PC collection's keys: "PC " and the station number.
    QString KeyPrefix() const { return QStringLiteral("PC "); }

    // The settings root, shared with the console. Reading it when none is held creates and
    // loads a new one.
    std::shared_ptr<clsRegMain> OVRegObj();
    void setOVRegObj(std::shared_ptr<clsRegMain> regMain) { m_regMain = std::move(regMain); }

    bool IsConnected() const;
    // True when another program held the database locked as it was opened: nothing else was
    // tried, and the holder may end without a word, the operator having been told.
    bool IsInUse() const;

    // Billing categories counted by the last load.
    int16_t TotalUsersCount() const { return m_totalUsersCount; }

    // The fewest and the most stations a hall may have: the range the General tab takes and the
    // console starts with.
    static constexpr int16_t MinStations = 2;
    static constexpr int16_t MaxStations = 999;

    // The number of stations as a settings string stores it: a whole number in digits (blanks
    // around it aside) from MinStations to MaxStations. Anything else ("abc", "3.5", "12abc", 0,
    // 1, 1e300) is no count: rounding it into one, or running on it, would drop the records of
    // the stations above it.
    static std::optional<int16_t> StationCount(const QString &sStored);

    // Station slots; set by the holder before it loads the PCs.
    int16_t ArrMax() const { return m_arrMax; }
    void setArrMax(int16_t arrMax) { m_arrMax = arrMax; }

    // Goods keyed by goods number; billing categories keyed by name; settings strings keyed by
    // StringID; PCs keyed by PCID. Null until loaded or set. The PC collection is the one the
    // guard link works on: a holder passes the object on, not a copy.
    vbrt::CollectionPtr<clsPOSItem> ValuesCollection() const { return m_values; }
    void setValuesCollection(vbrt::CollectionPtr<clsPOSItem> values) { m_values = std::move(values); }
    vbrt::CollectionPtr<clsUserItem> UsersCollection() const { return m_users; }
    void setUsersCollection(vbrt::CollectionPtr<clsUserItem> users) { m_users = std::move(users); }
    vbrt::CollectionPtr<clsStringData> StringDataCollection() const { return m_strings; }
    void setStringDataCollection(vbrt::CollectionPtr<clsStringData> strings) { m_strings = std::move(strings); }
    vbrt::CollectionPtr<clsIPCItem> PCItems() const { return m_pcItems; }
    void setPCItems(vbrt::CollectionPtr<clsIPCItem> pcItems) { m_pcItems = std::move(pcItems); }

    // Goods in goods-number order; an empty table gives an empty collection.
    bool Get_ValuesCollection();
    // Creates the table or the sample categories when missing; a name that repeats (case
    // ignored) is skipped, the first row winning, and Notification tells the holder once.
    bool Get_UsersCollection();
    // In StringID order; an empty table is shown to the operator and gives false.
    bool Get_StringDataCollection();
    // Loads the PC rows and matches them to ArrMax: missing stations are added with default
    // values, stations above ArrMax are deleted. A count no hall has (above MaxStations, below
    // 0, or 0 while there are rows) matches nothing: it is reported and gives false, and every
    // row stays.
    bool Get_PCItems();
    // Writes each record "PC 1" ... "PC n" into its row; no transaction.
    bool Update_PCItems();
    // The three rewrites delete every row and insert the collection in one transaction; on a
    // failure the table keeps its old rows.
    bool Update_Values();
    bool Update_Users();
    // Writes each string into the row of its own StringID; no transaction.
    bool Update_StringData();

    // On the service's connection; errors reach the caller.
    void BeginDBTransaction();
    void CommitDBTransaction();
    void RollBackDBTrans();

    // A new hook list from the table (the Handle of the list held before is gone); an empty
    // table is first filled with one blank hook per hook point.
    bool Get_Hooks();
    bool Update_Hooks();

signals:
    void Notification(QString sMessage);

private:
    db::Connection &mConnection() const;
    std::shared_ptr<db::Connection> mConnectionPtr() const;

    bool mbCheckCalcNamesTableData();
    bool mbCreateSampleCalcNames();
    bool mbCheckHooksTableData();
    bool mbCreateBlankHooks();
    bool mbCreateDefaultPCItems();
    void mbNewDefaultPCItem(int16_t n, clsIPCItem &record) const;
    bool mbInsertPCItems(int first);
    bool mbDeleteExtraPCItems();
    bool mbCheckForLogViewAccess();

    QString mPCKey(int n) const;

    std::shared_ptr<clsRegMain> m_regMain;
    std::unique_ptr<dbgate::clsSignOn> m_signOn;
    vbrt::CollectionPtr<clsPOSItem> m_values;
    vbrt::CollectionPtr<clsUserItem> m_users;
    vbrt::CollectionPtr<clsStringData> m_strings;
    vbrt::CollectionPtr<clsIPCItem> m_pcItems;
    std::shared_ptr<clsHooks> m_hooks;
    int16_t m_arrMax = 0;
    int16_t m_totalUsersCount = 0;
};

} // namespace ovdblib
