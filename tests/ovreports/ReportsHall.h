#pragma once

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/ovrptfct/SessionsFixture.h"

#include "ovlogon/ILogonDialog.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovreports/clsRPTMain.h"
#include "ovreports/modRPTMain.h"
#include "platform/files/FileAttributes.h"
#include "platform/vbrt/Format.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// A hall's server as the reports program finds it: the console's program folder with its main
// database, daily logs of three past days and of today written by the console's own log writer
// (each main log hidden and read-only between writes, its copy in a folder of its own holding
// the comment lines too), and the default reports database of a first start.
namespace reportshall {

// The fake clock's today.
const QDate kToday(2026, 12, 14);
const QDate kDay1(2026, 12, 10);
const QDate kDay2(2026, 12, 11);
const QDate kDay3(2026, 12, 12);

inline QString logName(const QDate &day)
{
    return vbrt::Format(day, QStringLiteral("DD-MM-YYYY")) + QStringLiteral(".txt");
}

// A member of staff logs on as the given account, or gives the dialog up.
class LogonAs : public ovlogon::ILogonDialog
{
public:
    LogonAs(int account, bool valid)
        : m_account(account)
        , m_valid(valid)
    { }
    bool Initialise(vbrt::CollectionPtr<ovlogon::clsLogonAccount>, int16_t program) override
    {
        programs().append(program);
        return true;
    }
    void ShowModal() override { }
    bool Valid() const override { return m_valid; }
    int LogedOnID() const override { return m_valid ? m_account : 0; }

    // The program numbers the dialog was opened for, in order.
    static QList<int> &programs()
    {
        static QList<int> list;
        return list;
    }

private:
    int m_account;
    bool m_valid;
};

inline void logOnAs(int account, bool valid = true)
{
    LogonAs::programs().clear();
    ovlogon::setLogonDialogFactory([account, valid] { return std::make_unique<LogonAs>(account, valid); });
}

class Hall
{
public:
    Hall()
        : env(console.env)
    {
        ovreports::InstallDefaults();
    }

    // Writes one day of the console: the date line, a sign-on, each session (its start noted in
    // the copy first) and the end total, the clock moving along.
    void writeDay(const QDate &day, const QStringList &sessions, const QString &endTotal)
    {
        auto &root = console.root();
        env.clock.set(QDateTime(day, QTime(8, 0, 0)));
        console.startLog(true, true);
        ovpro::AppendData(root, QString(), 0);
        env.clock.set(QDateTime(day, QTime(8, 1, 0)));
        ovpro::AppendData(root, ">> " + vbrt::GeneralDate(env.clock.now()) + " Sign On: Ann >>", 0);
        int hour = 9;
        for (const QString &session : sessions) {
            env.clock.set(QDateTime(day, QTime(hour, 0, 0)));
            const QString pc = session.section(QLatin1Char(','), 0, 0).mid(3);
            ovpro::AppendData(root, ovpro::CommentLogEntry(pc, 1) + session.section(QLatin1Char('|'), 0, 0), -1);
            env.clock.set(QDateTime(day, QTime(hour, 45, 0)));
            ovpro::AppendData(root, session, 0);
            ++hour;
        }
        env.clock.set(QDateTime(day, QTime(22, 0, 0)));
        ovpro::AppendData(root, QStringLiteral("End Total ") + endTotal, 0);
    }

    // The three past days and the start of today; the clock is left on today, 10:00.
    void writeWeek()
    {
        writeDay(kDay1,
            { QStringLiteral("PC 1, 08:10,09:40,1:30|1.5,,2|Standard:£3, £6.5,"),
                QStringLiteral("PC 2, 09:00,09:45,0:45|,,|Kids:£2, £2,") },
            QStringLiteral("8.5"));
        writeDay(kDay2,
            { QStringLiteral("PC 3, 10:00,12:00,2:00|,,|Standard:£4, £4,"),
                QStringLiteral("PC 4, 11:00,11:30,0:30|1,,|Standard:£1.5, £2.5,M001") },
            QStringLiteral("6.5"));
        writeDay(kDay3, { QStringLiteral("PC 2, 14:00,15:30,1:30|,,|Student:£2.25, £2.25,") }, QStringLiteral("2.25"));
        writeDay(kToday, { QStringLiteral("PC 5, 08:30,09:30,1:00|,,|Standard:£2, £2,") }, QStringLiteral("2"));
        env.clock.set(QDateTime(kToday, QTime(10, 0, 0)));
    }

    QString logPath(const QDate &day) const { return console.mainFile(logName(day)); }
    QString copyPath(const QDate &day) const { return console.copyFile(logName(day)); }
    static QString reportsDatabase() { return ovreports::clsRPTMain::DefaultDBPath(); }

    // Gives a staff account the reports program with the rights of its three options.
    void grant(int account, const QList<bool> &rights) const
    {
        console.exec(QStringLiteral("INSERT INTO ProgramAccount (Program_ID,Account_ID) VALUES(2,?)"), { account });
        const auto options = console.rows(
            QStringLiteral("SELECT Option_ID FROM ProgramOptions WHERE Program_ID=2 ORDER BY Internal_ID"));
        for (int i = 0; i < rights.size(); ++i) {
            console.exec(QStringLiteral("INSERT INTO OptionAccess (Account_ID,Option_ID,AccessOK) VALUES(?,?,?)"),
                { account, options.at(i).at(0).toInt(), rights.at(i) ? 1 : 0 });
        }
    }

    // The log dates in the reports database, oldest first, and the sessions of each.
    static QStringList importedDates()
    {
        QStringList dates;
        for (const QStringList &row :
            logfixture::rows(reportsDatabase(), QStringLiteral("SELECT LogDate FROM DateRange ORDER BY LogDate")))
            dates << row.at(0);
        return dates;
    }
    static int sessionsOf(const QDate &day)
    {
        return logfixture::rows(reportsDatabase(),
            QStringLiteral("SELECT COUNT(*) FROM Session JOIN DateRange ON Session.Date_ID=DateRange.Date_ID "
                           "WHERE DateRange.LogDate=?"),
            { day })
            .value(0)
            .value(0)
            .toInt();
    }

    consoletest::Console console;
    testsupport::TestEnvironment &env;
};

// The reports program's start-up over the hall, with a window made by the factory given and a
// viewer that records the reports shown.
class Program
{
public:
    using WindowFactory = std::function<std::unique_ptr<ovreports::IOVReportsWindow>(ovreports::modRPTMain &)>;

    Program(Hall &hall, WindowFactory createWindow)
        : start(setupFor(hall, std::move(createWindow)))
    { }

    ovreports::modRPTMain::Setup setupFor(Hall &hall, WindowFactory createWindow)
    {
        ovreports::modRPTMain::Setup setup;
        setup.createMainWindow = std::move(createWindow);
        setup.endProgram = [this] { ++ends; };
        setup.instanceLockFolder = hall.env.path(QStringLiteral("run"));
        setup.service.viewer = &viewer;
        return setup;
    }

    sessionsfixture::RecordingViewer viewer;
    int ends = 0;
    ovreports::modRPTMain start;
};

} // namespace reportshall
