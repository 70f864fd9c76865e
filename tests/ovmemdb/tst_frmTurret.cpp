// The quick membership check over a real members database: what a check says for one member,
// several and none, Update, Data Base and where the window opens.

#include "tests/ovmemdb/MemDBFixture.h"

#include "ovmemdb/widgets/frmMain.h"
#include "ovmemdb/widgets/frmMemberDetails.h"
#include "ovmemdb/widgets/frmSearch.h"
#include "ovmemdb/widgets/frmTurret.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace ovmemdb;
using namespace memdbtest;

namespace {

// Builds a program over the members that threeMembers puts in, runs Main, and keeps the
// quick-check window it opens; each check test starts from this state.
struct TurretFixture : MemDBFixture
{
    TurretFixture()
    {
        threeMembers();
        program->Main();
        // Turret is read only after Main has run, so the pointer is the window that Main opened.
        turret = program->Turret();
    }
    frmTurret *turret = nullptr;

    // The type defaults to QPushButton, so control("cmdCheck") needs no type; other controls name
    // their type, as in control<QLabel>.
    template <typename T = QPushButton> T *control(const char *name) const { return child<T>(turret, name); }
    // The text is set before the click because an empty text leaves cmdCheck disabled, and
    // QAbstractButton::click does nothing on a disabled button.
    void check(const QString &criterion, const QString &text) const
    {
        control<QComboBox>("cboCheckCriteria")->setCurrentText(criterion);
        control<QLineEdit>("txtSearchCriteria")->setText(text);
        control("cmdCheck")->click();
    }
    QString status() const { return control<QLabel>("lblCheckStatus")->text(); }
    // Looks through every top-level widget and keeps the visible frmSearch windows, so a search
    // window that is hidden is not counted.
    QList<frmSearch *> searchWindows() const
    {
        QList<frmSearch *> found;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *search = qobject_cast<frmSearch *>(window); search && search->isVisible())
                found.append(search);
        }
        return found;
    }
};

// The program's own suffix, spelling included; it follows the status only when a check finds
// exactly one member, as the rows in aCheck_data show.
const QString kClick = QStringLiteral("\r\nClick Update to modifiy details.");

} // namespace

class TestFrmTurret : public QObject
{
    Q_OBJECT

private slots:
    void opensWhereTheMainWindowWas()
    {
        MemDBFixture f;
        // The place is stored in twips, at 1440 to the inch, so on a 96-dpi screen 1500 and 3000
        // come to 100 and 200 pixels.
        f.registry().setMainLeft(1500);
        f.registry().setMainTop(3000);
        // Saved before Main runs, which then opens the quick check at the stored place.
        f.registry().SaveSettings();
        f.program->Main();
        frmTurret *turret = f.program->Turret();
        QCOMPARE(turret->pos(), QPoint(platform::twipsToPixelsX(1500, turret), platform::twipsToPixelsY(3000, turret)));
        QCOMPARE(turret->windowTitle(), QStringLiteral("Quick start"));
        auto *criteria = child<QComboBox>(turret, "cboCheckCriteria");
        QCOMPARE(criteria->currentText(), QStringLiteral("Forename"));
        // The tests choose among Forename, Surname and MemberID.
        QCOMPARE(criteria->count(), 3);
        QVERIFY(!child<QPushButton>(turret, "cmdCheck")->isEnabled());
        QVERIFY(!child<QPushButton>(turret, "cmdUpdate")->isEnabled());
    }

    // The window opens where the main window was, but always whole on the screen, its frame
    // (the title bar) included.
    void opensOnTheScreen_data() { addStoredPlaces(); }
    void opensOnTheScreen()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        MemDBFixture f;
        f.registry().setMainLeft(left);
        f.registry().setMainTop(top);
        f.registry().SaveSettings();
        f.program->Main();
        frmTurret *turret = f.program->Turret();
        // Waits until the window is shown and its pending events are handled, so frameOnScreen
        // measures a frame the window system has placed; on failure it writes the reason into
        // where.
        QVERIFY(QTest::qWaitForWindowExposed(turret));
        QCoreApplication::processEvents();
        QByteArray where;
        QVERIFY2(frameOnScreen(turret, &where), where.constData());
    }

    // A member whose row is damaged still exists: the check finds it, as far as its row can be
    // read, and reports the damage once.
    void aDamagedMemberIsFound_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("a due date that is no date") << "unreadable-due-date.sql";
        QTest::newRow("minutes beyond any count") << "minutes-beyond-any-count.sql";
    }
    void aDamagedMemberIsFound()
    {
        QFETCH(QString, fixture);
        TurretFixture f;
        // The damaged row is written after the fixture's program has started, so the check reads
        // it from the database.
        f.applyFixture(fixture.toLatin1().constData());
        // The answer is set before the check so the critical box closes at once instead of
        // blocking the click.
        f.env.messageBox.answerAllWith(platform::vb::ResultOK);

        f.check(QStringLiteral("Surname"), QStringLiteral("Fox"));

        QCOMPARE(f.status(), QStringLiteral("Membership is OK.") + kClick);
        QVERIFY(f.control("cmdUpdate")->isEnabled());
        // Exactly one box, however much of the row could not be read.
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Membership DB Service"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Critical);
    }

    void aCheck_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("update");
        QTest::newRow("one valid, by surname") << "Surname"
                                               << "Lee"
                                               << "Membership is OK." + kClick << "user" << true;
        QTest::newRow("one expired, by identifier") << "MemberID"
                                                    << "2"
                                                    << "Membership is expired." + kClick << "userdue" << true;
        QTest::newRow("nobody") << "Forename"
                                << "Zed"
                                << "Membership not found."
                                << "notfound" << false;
        QTest::newRow("several") << "Forename"
                                 << "Ann"
                                 << "Multiple results returned."
                                 << "group" << false;
    }
    void aCheck()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, text);
        QFETCH(QString, status);
        QFETCH(QString, picture);
        QFETCH(bool, update);
        TurretFixture f;
        // After a check that found one member, so what the window shows is this check's.
        f.check(QStringLiteral("MemberID"), QStringLiteral("1"));
        // Update starts enabled, so a false result in the nobody and several rows comes from the
        // second check.
        QVERIFY(f.control("cmdUpdate")->isEnabled());
        f.check(criterion, text);
        QCOMPARE(f.status(), status);
        QCOMPARE(f.turret->ResultPicture(), picture);
        QCOMPARE(f.control("cmdUpdate")->isEnabled(), update);
        QVERIFY(f.turret->isEnabled());
        QVERIFY(f.control("cmdCheck")->isEnabled());
        // No outcome of a check shows a message box.
        QVERIFY(f.env.messageBox.calls.isEmpty());

        // Emptying the text disables both buttons and blanks the status line.
        f.control<QLineEdit>("txtSearchCriteria")->clear();
        QVERIFY(!f.control("cmdCheck")->isEnabled());
        QVERIFY(!f.control("cmdUpdate")->isEnabled());
        // The status is blanked to a single space, not emptied.
        QCOMPARE(f.status(), QStringLiteral(" "));
    }

    // Several hits open a search window beside this one, listing them, with the criterion in.
    void severalHitsOpenASearchWindow()
    {
        TurretFixture f;
        f.check(QStringLiteral("Forename"), QStringLiteral("Ann"));
        const QList<frmSearch *> windows = f.searchWindows();
        QCOMPARE(windows.size(), 1);
        // Ann is the forename of members 1 and 3 in the fixture's data.
        QCOMPARE(idsOf(child<platform::ListView>(windows.first(), "lvwSearch")), QStringList({ "1", "3" }));
        QCOMPARE(child<QLineEdit>(windows.first(), "txtForename")->text(), QStringLiteral("Ann"));
        // The search window is not modal, so the quick check stays usable beside it.
        QVERIFY(!windows.first()->isModal());
        QVERIFY(f.turret->isVisible());

        f.check(QStringLiteral("Forename"), QStringLiteral("Ann"));
        // The same check a second time opens a second search window instead of reusing the first.
        QCOMPARE(f.searchWindows().size(), 2);
    }

    void updateOpensTheMemberChecked()
    {
        TurretFixture f;
        f.check(QStringLiteral("MemberID"), QStringLiteral("2"));
        QString title;
        QString id;
        // The handler is set before the click because the details window opens modally. Rejecting
        // it lets the click return.
        auto drive = testsupport::whenModalShows<frmMemberDetails>([&](frmMemberDetails *details) {
            title = details->windowTitle();
            id = child<QComboBox>(details, "cboMemberID")->currentText();
            details->reject();
        });
        f.control("cmdUpdate")->click();
        QCOMPARE(title, QStringLiteral("Update Member details"));
        QCOMPARE(id, QStringLiteral("2"));
        // After the details window closes, the quick check and its Check button are usable again.
        QVERIFY(f.turret->isEnabled());
        QVERIFY(f.control("cmdCheck")->isEnabled());
    }

    // Data Base opens the main window in the stored view and hides this window.
    void dataBaseOpensTheMainWindow()
    {
        TurretFixture f;
        f.control("cmdRunMain")->click();
        // Data Base hides the quick check instead of closing it.
        QVERIFY(!f.turret->isVisible());
        QVERIFY(f.program->MainWindow()->isVisible());
        // The main window opens in the stored view, which lists no members here.
        QCOMPARE(child<platform::ListView>(f.program->MainWindow(), "lvwAll")->itemCount(), 0);
        // The pointer is back to the default shape once the main window is up.
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }
};

ORVANE_TEST_MAIN(TestFrmTurret)
#include "tst_frmTurret.moc"
