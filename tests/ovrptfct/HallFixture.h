#pragma once

#include "tests/ovrptfct/SessionsFixture.h"

#include "ovdblib/MainDatabase.h"
#include "ovrptfct/clsRPTFactory.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/report/BandReport.h"
#include "tests/support/DatabasePeek.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <memory>

// A hall whose reports database holds days imported by the log import, whose main database
// (beside the library, where the data service looks first) holds its goods, and whose members
// database holds its members; and a factory on the reports database with a recording viewer.
namespace hallfixture {

using namespace sessionsfixture;

// 28/10/2005: staff change, goods of three positions, a member no longer in the members
// database, a session of no time and one of more than a day.
inline QStringList thirdDay()
{
    return {
        date(QDateTime(QDate(2005, 10, 28), QTime(10, 0, 0))),
        text(QStringLiteral(">> 28/10/2005 10:00:05 Sign On: Bob >>")),
        text(QStringLiteral("<< 28/10/2005 10:00:30 Sign Off: Ann <<")),
        text(session(2, "10:05", "11:05", "1:00", "0.5,1.25,2", "Normal", "$1.00", "$4.75", "M17")),
        text(session(6, "11:00", "11:00", "0:00", "0", "Guest", "$0.00", "$0.00", "M99")),
        text(session(3, "09:00", "10:30", "25:30", "0", "Night", "$20.00", "$20.00", "M20")),
        text(QStringLiteral("<< 28/10/2005 22:01:05 Sign Off: Bob <<")),
        text(QStringLiteral("End Total 24.75")),
    };
}

class Hall
{
public:
    explicit Hall(const QList<QStringList> &days = { firstDay(), secondDay(), thirdDay() })
        : reports(importDays(env, days))
        , main(platform::joinPath(env.dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName)))
        , members(platform::joinPath(env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName)))
    {
        ovdblib::CreateNewMainDatabase(main);
        patronstore::CreateNewMembersDatabase(members);
        factory = std::make_unique<ovrptfct::clsRPTFactory>(&viewer);
        factory->Initialize(reports);
        factory->setLogDateFrom(QStringLiteral("01/10/2005"));
        factory->setLogDateTo(QStringLiteral("31/10/2005"));
    }
    ~Hall()
    {
        // The factory's members service keeps the members file open; it goes before the folder.
        factory.reset();
    }

    // Goods items of the main database, goods number 1 first.
    void setGoods(const QStringList &names)
    {
        testsupport::dbpeek::exec(main, { QStringLiteral("DELETE FROM Goods") });
        for (int i = 0; i < names.size(); ++i)
            testsupport::dbpeek::exec(
                main, QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"), { i + 1, names.at(i), 0.5 * (i + 1) });
    }

    void addMember(const QString &id, const QString &first, const QString &last,
        const QString &dueDate = QStringLiteral("01/01/2030"), int minutesUsed = 0)
    {
        testsupport::dbpeek::exec(members,
            QStringLiteral("INSERT INTO Members (ID,FirstName,LastName,Address,CreatedDate,DueDate,LastUpdateDate,"
                           "Email,PhoneNo,Comments,MinutesUsed) VALUES (?,?,?,'',?,?,?,'','','',?)"),
            { id, first, last, QStringLiteral("01/01/2005"), dueDate, QStringLiteral("01/01/2005"), minutesUsed });
        testsupport::dbpeek::exec(members,
            QStringLiteral("INSERT INTO Accounts (AccountNo,Member_ID,Ballance,Comments) VALUES (?,?,10,'')"),
            { id.mid(1).toInt(), id });
    }

    // A session row as the import stores it, put straight into a day (1 = 26/10/2005).
    void addSession(int dateId, const QString &pc, const QString &time, double charge, double total,
        const QString &member = QStringLiteral(" "))
    {
        logfixture::exec(reports,
            QStringLiteral(
                "INSERT INTO Session (Date_ID, LineNo, PC_No, StartTime, EndTime, TotalTime, TotalGoods, "
                "User_ID, UserCharge, Total, MemberID) VALUES (?, 99, ?, '00:00', '00:00', ?, ?, 1, ?, ?, ?)"),
            { dateId, pc, time, total - charge, charge, total, member });
    }

    // The layout of the report of that type after CreateReport; null when none was built.
    report::BandReport *build(
        int type, int sort = ovrptfct::enuRPT_SortUnspecified, const QDate &from = {}, const QDate &to = {})
    {
        current = factory->GetReport(type);
        if (!current || !current->CreateReport(sort, from, to))
            return nullptr;
        return current->CurrentReport();
    }

    testsupport::TestEnvironment env;
    RecordingViewer viewer;
    QString reports;
    QString main;
    QString members;
    std::unique_ptr<ovrptfct::clsRPTFactory> factory;
    std::shared_ptr<ovrptfct::IOVReports> current;
};

// The texts of the named fields of every band of a section, band by band.
inline QList<QStringList> fields(const report::Document &document, const QString &section, const QStringList &names)
{
    QList<QStringList> rows;
    for (const report::LoggedBand &band : report::bandLog(document, section)) {
        QStringList row;
        for (const QString &name : names)
            row << band.field(name);
        rows << row;
    }
    return rows;
}

// The first field of every detail band.
inline QStringList column(const report::Document &document, const QString &name)
{
    QStringList texts;
    for (const report::LoggedBand &band : report::bandLog(document, QStringLiteral("Detail")))
        texts << band.field(name);
    return texts;
}

inline report::LoggedBand footer(const report::Document &document)
{
    return report::bandLog(document, QStringLiteral("GroupFooter1")).value(0);
}

} // namespace hallfixture
