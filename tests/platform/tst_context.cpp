#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/db/Hooks.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/Raised.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using platform::Context;
using testsupport::errorOf;

namespace {

// Records, when it goes, its name and whether its own context was still the current one.
struct Departure
{
    QString name;
    bool contextWasCurrent = false;
};

template <int N> struct Recorder
{
    std::vector<Departure> *log = nullptr;
    const Context *owner = nullptr;
    ~Recorder()
    {
        if (log)
            log->push_back({ QStringLiteral("recorder %1").arg(N), &Context::current() == owner });
    }
};

} // namespace

class TestContext : public QObject
{
    Q_OBJECT

private slots:
    void contextsNestAsScopes()
    {
        Context &outer = Context::current();
        {
            Context first;
            QCOMPARE(&Context::current(), &first);
            {
                Context second;
                QCOMPARE(&Context::current(), &second);
            }
            QCOMPARE(&Context::current(), &first);
        }
        QCOMPARE(&Context::current(), &outer);
    }

    // Whatever code sets through the accessors belongs to the context it ran in; the one around
    // it is untouched.
    void whatAnInnerContextSetsStaysThere()
    {
        QTemporaryDir dir;
        QFile(dir.filePath(QStringLiteral("a.txt"))).open(QIODevice::WriteOnly);
        const QString outerFolder = platform::programFolder();
        const QString outerSettings = platform::settingsFile();
        platform::IMessageBox *outerBox = platform::services().messageBox;
        vbrt::Err().Clear();
        {
            Context inner;
            testsupport::FakeMessageBox box;
            platform::install(platform::Services { .messageBox = &box });
            platform::setProgramFolder(dir.path());
            platform::setSettingsFile(dir.filePath(QStringLiteral("s.ini")));
            db::Hooks failing;
            failing.create = [] { vbrt::raise(vbrt::errnum::CannotCreateObject); };
            db::setHooks(failing);
            vbrt::Err().Number = 6;
            QCOMPARE(platform::Dir(dir.filePath(QStringLiteral("*.txt"))), QStringLiteral("a.txt"));
            QCOMPARE(platform::programFolder(), dir.path());
        }
        QCOMPARE(platform::programFolder(), outerFolder);
        QCOMPARE(platform::settingsFile(), outerSettings);
        QCOMPARE(platform::services().messageBox, outerBox);
        QVERIFY(!db::hooks().create);
        QCOMPARE(vbrt::Err().Number, 0);
        // The inner context's search went with it: this context never started one.
        QCOMPARE(errorOf([] { platform::DirNext(); }), vbrt::errnum::InvalidProcedureCall);
    }

    // One object per type and context; they go with their context, last made first, while it is
    // still current (so their destructors reach its services and error object).
    void sharedObjectsGoWithTheirContext()
    {
        std::vector<Departure> log;
        {
            Context context;
            auto &first = context.shared<Recorder<1>>();
            first.log = &log;
            first.owner = &context;
            QCOMPARE(&Context::current().shared<Recorder<1>>(), &first);
            {
                Context other;
                QVERIFY(&Context::current().shared<Recorder<1>>() != &first);
            }
            auto &second = context.shared<Recorder<2>>();
            second.log = &log;
            second.owner = &context;
            QVERIFY(log.empty());
        }
        QCOMPARE(log.size(), std::size_t(2));
        QCOMPARE(log[0].name, QStringLiteral("recorder 2"));
        QCOMPARE(log[1].name, QStringLiteral("recorder 1"));
        QVERIFY(log[0].contextWasCurrent);
        QVERIFY(log[1].contextWasCurrent);
    }

    // A path open for writing is refused a second time within its program, and a file that
    // outlives its context still closes (no dangling entry either way).
    void openFilesBelongToTheirContext()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        platform::VbFile outlives;
        {
            Context context;
            outlives.openForOutput(path);
            platform::VbFile second;
            QCOMPARE(errorOf([&] { second.openForOutput(path); }), vbrt::errnum::FileAlreadyOpen);
        }
        outlives.printLine(QStringLiteral("still writable"));
        outlives.close();
        QVERIFY(!outlives.isOpen());

        // The table around holds only its own files.
        platform::VbFile again;
        again.openForOutput(dir.filePath(QStringLiteral("other.txt")));
        platform::VbFile::Reset();
        QVERIFY(!again.isOpen());
    }

    // A test that forgets to put something back leaves nothing for the next one.
    void nothingLeaksFromOneEnvironmentToTheNext()
    {
        {
            testsupport::TestEnvironment env;
            platform::setInstallFolder(env.path(QStringLiteral("install")));
            Context::current().shared<Recorder<3>>();
            db::Hooks watching;
            watching.open = [](const QString &, const QString &) {};
            db::setHooks(watching);
        }
        testsupport::TestEnvironment next;
        QVERIFY(platform::installFolder() != next.path(QStringLiteral("install")));
        QVERIFY(!db::hooks().open);
        QCOMPARE(platform::services().messageBox, static_cast<platform::IMessageBox *>(&next.messageBox));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestContext)
#include "tst_context.moc"
