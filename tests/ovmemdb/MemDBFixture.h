#pragma once

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsGlobals.h"
#include "ovmemdb/widgets/modMain.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsRegistry.h"
#include "platform/AppPaths.h"
#include "platform/widgets/ListView.h"
#include "tests/patronstore/MembersFixture.h"
#include "tests/support/RecordingViewer.h"

#include <QCoreApplication>
#include <QFile>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QTreeWidgetItem>
#include <QWidget>

namespace memdbtest {

// The members program over a members database in a temporary folder (the database path is the
// stored one, as after a first start), with a viewer that records member statements. The clock
// stands at 14/12/2026 10:00:00.
struct MemDBFixture : MembersFixture
{
    testsupport::RecordingViewer viewer;
    int ended = 0;
    int offered = 0; // the start passed the instance check
    bool anotherInstance = false;
    std::unique_ptr<ovmemdb::modMain> program;

    MemDBFixture()
    {
        platform::setInstallFolder(env.path(QStringLiteral("install")));
        ovmemdb::ProgramSetup setup;
        setup.viewer = &viewer;
        setup.endProgram = [this] { ++ended; };
        setup.anotherInstanceRunning = [this] { return anotherInstance; };
        setup.afterInstanceCheck = [this] { ++offered; };
        program = std::make_unique<ovmemdb::modMain>(host, std::move(setup));
    }

    ~MemDBFixture()
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    patronstore::clsRegistry &registry() const { return host->ensureRegistry(); }

    void store(void (patronstore::clsRegistry::*set)(qint64), int value) const
    {
        (registry().*set)(value);
        registry().SaveSettings();
    }

    // An account for a member already written, with its opening transaction.
    void openAccount(const QString &id, double balance) const
    {
        auto account = std::make_shared<patronstore::clsAccountItem>(host);
        account->setMemberID(id);
        account->setBallance(balance);
        account->setComment(QStringLiteral("Opened"));
        account->CreateNewAccount();
    }

    QString balanceOf(const QString &id) const
    {
        return rows(QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), { id }).value(0).value(0);
    }

    // Runs a script of tests/ovmemdb/fixtures over the database: one statement a line, "--"
    // lines are comments.
    void applyFixture(const char *name) const
    {
        QFile script(QStringLiteral(":/fixtures/") + QLatin1String(name));
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("no fixture %s", name);
        QStringList statements;
        for (const QString &line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("--")))
                statements.append(line);
        }
        testsupport::dbpeek::exec(path, statements);
    }

    // Every row of the three tables (of those that exist), to see a file left as it was.
    QList<QStringList> everything() const
    {
        QList<QStringList> all;
        const QStringList tables = testsupport::dbpeek::tables(path);
        for (const char *table : { "Members", "Accounts", "Transactions" }) {
            if (tables.contains(QLatin1String(table)))
                all += rows(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        }
        return all;
    }

    // Ann Lee (1, valid), Bob Ray (2, due), Ann Long (3, valid), each with an account of 10.
    void threeMembers() const
    {
        addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        addMember(QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Ray"), QStringLiteral("01/01/2026"));
        addMember(QStringLiteral("3"), QStringLiteral("Ann"), QStringLiteral("Long"));
        for (const char *id : { "1", "2", "3" })
            openAccount(QLatin1String(id), 10);
    }
};

// The child of a window by its object name, failing the test when there is none.
template <typename T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// A click on a row of a list (the window must be shown), released with the button given.
inline void clickRow(platform::ListView *list, int row, Qt::MouseButton button = Qt::LeftButton)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(item).center());
}

// The first column's texts of a list, top to bottom.
inline QStringList idsOf(const platform::ListView *list)
{
    QStringList ids;
    for (int row = 0; row < list->itemCount(); ++row)
        ids.append(list->topLevelItem(row)->text(0));
    return ids;
}

// The places a window may be stored at, on the screen and far off it each way.
inline void addStoredPlaces()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("the place stored by default") << 100 << 105;
    QTest::newRow("the corner of the screen") << 0 << 0;
    QTest::newRow("above the screen") << 1500 << -3000;
    QTest::newRow("left of the screen") << -6000 << 1500;
    QTest::newRow("right of the screen") << 30000 << 1500;
    QTest::newRow("below the screen") << 1500 << 30000;
}

// The window stands whole on its screen, its frame (the title bar) included.
inline bool frameOnScreen(const QWidget *window, QByteArray *where)
{
    const QRect frame = window->frameGeometry();
    *where = QStringLiteral("frame %1,%2 %3x%4")
                 .arg(frame.x())
                 .arg(frame.y())
                 .arg(frame.width())
                 .arg(frame.height())
                 .toLatin1();
    return window->screen()->availableGeometry().contains(frame);
}

} // namespace memdbtest
