/*
 * Stands in for the database layer's hooks for one test's lifetime. The constructor builds create,
 * open and statement callbacks that record each call and raise the numbers the test has
 * configured, then installs them and keeps the hooks that were there before. The destructor puts
 * those back. The setters only fill lists that the callbacks read when each call happens, so
 * faults can be added after construction.
 */
#include "tests/support/DatabaseFaults.h"

#include "platform/vbrt/VbError.h"

namespace testsupport {

DatabaseFaults::DatabaseFaults()
{
    db::Hooks hooks;
    // How long a connection waits is no fault: a short wait the test set stays.
    hooks.lockWaitMs = db::hooks().lockWaitMs;
    hooks.create = [this] {
        ++created;
        if (m_createFault)
            vbrt::raise(*m_createFault);
    };
    hooks.open = [this](const QString &provider, const QString &path) {
        openedProviders.append(provider);
        openedPaths.append(path);
        // While the script still has entries it alone decides the outcome and provider faults are
        // not checked. For example, with {E, 0} the first open raises E, the second opens, and the
        // third falls through to the provider faults.
        if (!m_openScript.isEmpty()) {
            const int number = m_openScript.takeFirst();
            if (number != 0)
                vbrt::raise(number);
            return;
        }
        for (const auto &fault : std::as_const(m_providerFaults)) {
            if (fault.first.compare(provider, Qt::CaseInsensitive) == 0)
                vbrt::raise(fault.second);
        }
    };
    hooks.statement = [this](const QString &sql, const QVariantList &) {
        statements.append(sql);
        // An action may arm another: the list is walked by position.
        for (qsizetype i = 0; i < m_statementActions.size(); ++i) {
            StatementAction &step = m_statementActions[i];
            // remaining counts down on each matching statement and fires when it reaches zero,
            // then stays at zero. With occurrence 2, the first match leaves 1 and the second
            // fires.
            if (step.remaining > 0 && sql.contains(step.containing, Qt::CaseInsensitive) && --step.remaining == 0) {
                // The action is copied before it is called because an action may append to the
                // list, which can move the element that `step` refers to.
                const std::function<void()> action = step.action;
                action();
            }
        }
        // Faults are checked after the actions, so an action armed for the same statement runs
        // before that statement raises.
        for (auto &fault : m_statementFaults) {
            if (fault.remaining > 0 && sql.contains(fault.containing, Qt::CaseInsensitive) && --fault.remaining == 0)
                vbrt::raise(fault.number, fault.description);
        }
    };
    // The previous hooks are kept for the destructor to restore.
    m_previous = db::setHooks(std::move(hooks));
}

DatabaseFaults::~DatabaseFaults()
{
    db::setHooks(std::move(m_previous));
}

void DatabaseFaults::scriptOpens(const QList<int> &numbers)
{
    m_openScript = numbers;
}

void DatabaseFaults::failProvider(const QString &provider, int number)
{
    m_providerFaults.append({ provider, number });
}

void DatabaseFaults::failCreate(int number)
{
    m_createFault = number;
}

void DatabaseFaults::failStatement(const QString &containing, int occurrence, int number, const QString &description)
{
    m_statementFaults.append({ containing, occurrence, number, description });
}

void DatabaseFaults::beforeStatement(const QString &containing, int occurrence, std::function<void()> action)
{
    m_statementActions.append({ containing, occurrence, std::move(action) });
}

} // namespace testsupport
