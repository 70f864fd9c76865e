#include "ovdblib/MainDatabase.h"

#include "ovdblib/clsHooks.h"
#include "platform/db/CreateDatabase.h"

#include <QVariantList>

namespace ovdblib {
namespace {

// Text key columns compare without regard to case, as Jet compared them.
QStringList tableStatements()
{
    return {
        QStringLiteral("CREATE TABLE Goods (Goods_ID INTEGER PRIMARY KEY, Goods_Caption TEXT COLLATE NOCASE, "
                       "Goods_Rate REAL)"),
        createCalcNamesTableStatement(),
        QStringLiteral("CREATE TABLE StringData (StringID INTEGER PRIMARY KEY, StringDesc TEXT)"),
        QStringLiteral("CREATE TABLE PCItems (PC_ID TEXT COLLATE NOCASE PRIMARY KEY, IPAddress TEXT, NetPath TEXT, "
                       "Bookmark TEXT)"),
        createHooksTableStatement(),
        // The staff tables, as the staff logon library reads and writes them.
        QStringLiteral("CREATE TABLE Account (Account_ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, "
                       "Password TEXT)"),
        QStringLiteral("CREATE TABLE Program (Program_ID INTEGER PRIMARY KEY, ProgramName TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE ProgramAccount (Program_ID INTEGER, Account_ID INTEGER)"),
        QStringLiteral("CREATE TABLE ProgramOptions (Option_ID INTEGER PRIMARY KEY, Program_ID INTEGER, "
                       "OptionName TEXT COLLATE NOCASE, Internal_ID INTEGER)"),
        QStringLiteral("CREATE TABLE OptionAccess (Account_ID INTEGER, Option_ID INTEGER, AccessOK INTEGER)"),
    };
}

QList<db::Statement> defaultRows()
{
    QList<db::Statement> rows;
    for (const SampleCategory &category : sampleCalcNames()) {
        rows.append({ QStringLiteral("INSERT INTO CalcNames (CalcName,CalcData) VALUES(?,?)"),
            { QString::fromLatin1(category.CalcName), QString::fromLatin1(category.CalcData) } });
    }

    const auto &strings = defaultStringData();
    for (int id = 1; id <= static_cast<int>(strings.size()); ++id) {
        rows.append({ QStringLiteral("INSERT INTO StringData (StringID,StringDesc) VALUES(?,?)"),
            { id, QString::fromUtf8(strings[static_cast<size_t>(id - 1)]) } });
    }

    // One blank hook per hook point, written as the hook list writes it.
    const clsHooks hooks;
    for (int id = hiAfterOVStart; id <= hiAfterClear; ++id) {
        clsHookItem blank;
        blank.setHookID(static_cast<EHookID>(id));
        rows.append(
            { QStringLiteral("INSERT INTO Hooks (HookId,HookData) VALUES(?,?)"), { id, hooks.CreateLine(blank) } });
    }

    // Account 1 is the administrator; without a password the first logon asks for one. The
    // other three are offered for logon only once the administrator gives them a password.
    const QList<QPair<int, QString>> accounts = {
        { 1, QStringLiteral("Admin") },
        { 2, QStringLiteral("Manager") },
        { 3, QStringLiteral("Supervisor") },
        { 4, QStringLiteral("User") },
    };
    for (const auto &[id, name] : accounts) {
        rows.append({ QStringLiteral("INSERT INTO Account (Account_ID,Name,Password) VALUES(?,?,?)"),
            { id, name, QString() } });
    }

    // 1 the console, 2 the reports program, 3 the log viewer and the console's log report.
    const QList<QPair<int, QString>> programs = {
        { 1, QStringLiteral("Orvane Pro") },
        { 2, QStringLiteral("OV Reports") },
        { 3, QStringLiteral("OVLog View") },
    };
    for (const auto &[id, name] : programs) {
        rows.append({ QStringLiteral("INSERT INTO Program (Program_ID,ProgramName) VALUES(?,?)"), { id, name } });
    }

    // The rights each program asks for by Internal_ID.
    struct Right
    {
        int program;
        const char *name;
        int internalId;
    };
    static constexpr Right rights[] = {
        { 1, "General", 1 },
        { 1, "Billing Options", 2 },
        { 1, "Screen Warden", 3 },
        { 1, "Logons", 4 },
        { 1, "Advanced", 5 },
        { 1, "Other", 6 },
        { 1, "Test Configuration", 7 },
        { 2, "Log files import", 1 },
        { 2, "Reports", 2 },
        { 2, "Maintenance", 3 },
        { 3, "Open", 1 },
        { 3, "Save", 2 },
        { 3, "Print", 3 },
    };
    int optionId = 0;
    for (const Right &right : rights) {
        rows.append({ QStringLiteral("INSERT INTO ProgramOptions (Option_ID,Program_ID,OptionName,Internal_ID) "
                                     "VALUES(?,?,?,?)"),
            { ++optionId, right.program, QString::fromLatin1(right.name), right.internalId } });
    }
    return rows;
}

} // namespace

const std::array<SampleCategory, 3> &sampleCalcNames()
{
    static constexpr std::array<SampleCategory, 3> samples = { {
        { "Example1",
            "0,1=1,5,0,0,5,0,5@2,10,1,1,10,0.1,10@3,20,2,1,20,0.1,20@4,30,3,1,30,0.1,30@5,50,3.5,1,50,0.07,50@6,60,4,"
            "1,60,0.067,60@7,120,6,0,120,0.05,120@8,180,8,0,180,0.044,180@9,240,10,0,240,0.042,240@10,320,12,1,320,"
            "0.038,320" },
        { "Example2",
            "2,1=1,5,0,0,5,0,5@2,10,0.5,0,10,0.05,10@3,20,2,1,20,0.1,20@4,30,2.5,1,30,0.083,30@5,50,4,1,50,0.08,50@"
            "6,60,6,1,60,0.1,60" },
        { "Example3",
            "1,1=1,420,10,0,420,0.024,420@2,600,8,1,180,0.044,600@3,720,12,1,120,0.1,720@4,900,6,0,180,0.033,900@5,"
            "1080,18,1,180,0.1,1080@6,1260,16,1,180,0.089,1260@7,1320,5,1,60,0.083,1320@8,1380,5,0,60,0.083,1380@9,"
            "1440,5,0,60,0.083,1440" },
    } };
    return samples;
}

QString createCalcNamesTableStatement()
{
    return QStringLiteral("CREATE TABLE CalcNames (CalcName TEXT (30) COLLATE NOCASE CONSTRAINT CalcNameConstraint "
                          "PRIMARY KEY, CalcData TEXT )");
}

QString createHooksTableStatement()
{
    return QStringLiteral("CREATE TABLE Hooks (HookID NUMBER CONSTRAINT HookIDConstraint PRIMARY KEY, HookData TEXT )");
}

const std::array<const char *, 9> &defaultStringData()
{
    // Log folders empty: the console puts its daily log into its own folder at start. No log
    // copy, nothing in the unused password string, the three retired timing strings 0, pounds
    // and ten stations.
    static constexpr std::array<const char *, 9> strings = {
        "", // eLogFilePath
        "", // eLogCopyPath
        "0", // eCreateLogCopy
        "", // ePassword
        "0", // eMinTimePeriod
        "0", // eFirst15
        "0", // eEvery15
        "\u00a3", // eSign
        "10", // eArrMax
    };
    return strings;
}

namespace {

QList<db::Statement> mainDatabaseScript()
{
    QList<db::Statement> script;
    for (const QString &statement : tableStatements())
        script.append({ statement, {} });
    script.append(defaultRows());
    return script;
}

} // namespace

bool CreateNewMainDatabase(const QString &path)
{
    return db::createNewDatabase(path, mainDatabaseScript());
}

} // namespace ovdblib
