#pragma once

#include "ovdblib/clsMain.h"
#include "ovdblib/clsStringData.h"
#include "ovpro/core/clsMenuGoItem.h"
#include "ovpro/core/clsOV_Strings.h"
#include "platform/vbrt/Collection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ovpro {

// What the console says of a value it refuses, in the options dialog and at start alike: the
// field as the dialog shows it, where it is when that is a grid cell ("in row 3") or what is
// stored ("(stored: 1)"), and what the field takes.
QString RefusedValueText(const QString &sCaption, const QString &sWhere, const QString &sTakes);

// The console's one holder of the data service for the whole run. Creating it signs on to the
// main database and loads goods, billing categories, settings strings, PC records and hooks;
// each step runs only when the one before it succeeded, and the start-up checks IsConnected.
// It shows the data service's warnings to the operator as they come.
class clsOV_Options : public QObject
{
    Q_OBJECT

public:
    // Dynamic address lists longer than this are refused: a mistyped range would otherwise
    // have the console ping a whole network every few minutes.
    static constexpr int MaxDynamicIPs = 1024;

    explicit clsOV_Options(QObject *parent = nullptr);
    ~clsOV_Options() override;

    // The client addresses of the dynamic range, one per item in URL; null until the first
    // range that was accepted.
    vbrt::CollectionPtr<clsMenuGoItem> DynamicIPCollection() const { return m_colDynamicIPs; }

    std::shared_ptr<ovdblib::clsMain> OVDBLib() const { return m_objOVDBLib; }
    void setOVDBLib(std::shared_ptr<ovdblib::clsMain> objOVDBLib);

    // The billing category names in the data service's order at load time (a copy).
    QStringList UserCaptionsArray() const { return m_userCaptions; }

    bool IsConnected() const;
    // Another program held the main database locked as the data service opened it; the
    // operator has been told so, and nothing was loaded.
    bool DatabaseInUse() const;
    // True when the load ran to its end: the strings, goods, billing categories, PC records and
    // hooks are all there. A database that opens but lacks a table (a file of no bytes, say)
    // leaves some of them out, and the console cannot run on it.
    bool IsLoaded() const;

    // The settings string of the number of stations as stored, when it is no count the console
    // can run on (ovdblib::clsMain::StationCount reads none from it); nothing when it is one, or
    // was not reached. Such a count stops the load before the PC records: no record
    // is matched to a number that was never read.
    std::optional<QString> UnusableStationCount() const { return m_unusableStationCount; }

    // When the stored currency sign is one the sign rule refuses, tells the operator that
    // amounts go without a sign until it is put right. The start-up calls it once; the sign
    // itself stays stored as it is.
    void ReportUnusableSign() const;

    // Null when the load stopped before the strings were reached.
    std::shared_ptr<clsOV_Strings> Strings() const { return m_objStrings; }
    // The sign amounts are shown with; none while the strings are not loaded, as with a sign the
    // rule refuses.
    QString CurrencySign() const { return m_objStrings ? m_objStrings->Sign() : QString(); }
    void setStrings(std::shared_ptr<clsOV_Strings> objStrings) { m_objStrings = std::move(objStrings); }

    // Writes the bag back into the settings strings it was loaded from; strings the bag does
    // not hold keep exactly their loaded text.
    bool Update_Strings();

    // Rebuilds DynamicIPCollection from the settings DynamicIPStart and DynamicIPEnd. A range
    // that runs backwards in any part, or holds more than MaxDynamicIPs addresses, is refused
    // with a message and the list stays as it was.
    void CreateDynamicIPsBuffer();

private:
    void m_objOVDBLib_Notification(const QString &sMessage);
    bool mbGetArrays();
    bool mbGet_StringData();

    std::shared_ptr<ovdblib::clsMain> m_objOVDBLib;
    std::shared_ptr<clsOV_Strings> m_objStrings;
    vbrt::CollectionPtr<ovdblib::clsStringData> m_colStrings;
    vbrt::CollectionPtr<clsMenuGoItem> m_colDynamicIPs;
    QStringList m_userCaptions;
    std::optional<QString> m_unusableStationCount;
    QMetaObject::Connection m_notification;
};

} // namespace ovpro
