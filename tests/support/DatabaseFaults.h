#pragma once

#include "platform/db/Hooks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Makes the database layer fail the way Jet and ADO did, for one test, and records what the
// layer was asked to do. Installed on construction, the previous hooks come back on
// destruction.
//
//     testsupport::DatabaseFaults faults;
//     faults.scriptOpens({vbrt::errnum::E_FAIL, vbrt::errnum::E_FAIL});  // then opens normally
//     signOn.setDBPath(path);
//     QCOMPARE(faults.openedProviders.size(), 3);
namespace testsupport {

class DatabaseFaults
{
public:
    DatabaseFaults();
    ~DatabaseFaults();
    DatabaseFaults(const DatabaseFaults &) = delete;
    DatabaseFaults &operator=(const DatabaseFaults &) = delete;

    // Open attempts raise these numbers in turn (0 lets that attempt open); once the list is
    // used up, opens run normally.
    void scriptOpens(const QList<int> &numbers);
    // Every open with this provider (case ignored) raises the number.
    void failProvider(const QString &provider, int number);
    // Creating a connection raises the number.
    void failCreate(int number);
    // The occurrence-th statement (1-based, counted from now) whose text contains the piece
    // (case ignored) raises the number with the description.
    void failStatement(const QString &containing, int occurrence, int number,
        const QString &description = QStringLiteral("Simulated failure"));

    // Right before the occurrence-th statement (1-based, counted from now) whose text contains the
    // piece (case ignored) runs, the action is done (another program changing the files); the
    // statement then runs.
    void beforeStatement(const QString &containing, int occurrence, std::function<void()> action);

    QStringList openedProviders; // provider of every open attempt, in order
    QStringList openedPaths;
    QStringList statements; // every statement's text, in order
    int created = 0; // connection objects asked for

private:
    struct StatementFault
    {
        QString containing;
        int remaining = 0;
        int number = 0;
        QString description;
    };

    struct StatementAction
    {
        QString containing;
        int remaining = 0;
        std::function<void()> action;
    };

    db::Hooks m_previous;
    QList<int> m_openScript;
    QList<QPair<QString, int>> m_providerFaults;
    std::optional<int> m_createFault;
    QList<StatementFault> m_statementFaults;
    QList<StatementAction> m_statementActions;
};

} // namespace testsupport
