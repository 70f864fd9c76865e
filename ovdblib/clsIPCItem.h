#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace ovdblib {

// What every holder sees of a client PC record. The class itself holds nothing: created
// directly it reads empty texts and a null date and discards what is written. The records
// the data service hands out are clsPCItem (below).
class clsIPCItem
{
public:
    virtual ~clsIPCItem() = default;

    // "PC " and the station number; the key of the PC collection.
    virtual QString PCID() const { return {}; }
    virtual void setPCID(const QString &) { }

    virtual QString IPAddress() const { return {}; }
    virtual void setIPAddress(const QString &) { }

    virtual QString NetPath() const { return {}; }
    virtual void setNetPath(const QString &) { }

    virtual QString Bookmark() const { return {}; }
    virtual void setBookmark(const QString &) { }

    // Last seen time of the station's reply file; kept in memory only.
    virtual QDateTime WEFDateModified() const { return {}; }
    virtual void setWEFDateModified(const QDateTime &) { }
};

using PCItemPtr = std::shared_ptr<clsIPCItem>;

// The unconfigured values a PC record stores in place of blanks.
inline constexpr const char *UnconfiguredIPAddress = "000.000.000.000";
inline constexpr const char *UnconfiguredNetPath = "C:\\";

class clsPCItem : public clsIPCItem
{
public:
    QString PCID() const override { return m_pcid; }
    void setPCID(const QString &v) override { m_pcid = v; }

    QString IPAddress() const override { return m_ip; }
    // Blank after trimming -> "000.000.000.000"; anything else unchanged (untrimmed).
    void setIPAddress(const QString &v) override;

    QString NetPath() const override { return m_netPath; }
    // Blank after trimming -> "C:\"; anything else unchanged.
    void setNetPath(const QString &v) override;

    QString Bookmark() const override { return m_bookmark; }
    // Only an empty value becomes " "; blanks are kept as they are.
    void setBookmark(const QString &v) override;

    QDateTime WEFDateModified() const override { return m_wefDate; }
    void setWEFDateModified(const QDateTime &v) override { m_wefDate = v; }

private:
    QString m_pcid;
    QString m_ip;
    QString m_netPath;
    QString m_bookmark;
    QDateTime m_wefDate;
};

} // namespace ovdblib
