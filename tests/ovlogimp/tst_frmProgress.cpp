// The import's progress window.

#include "ovlogimp/widgets/frmProgress.h"
#include "tests/support/TestMain.h"

#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTest>

using ovlogimp::frmProgress;

// Checks frmProgress through the QProgressDialog it wraps, finding its bar and label by object
// name: texts, range, visibility, and what Initilise, UpdateProgress, SetLabel, Reset and Hide
// change.
class TestFrmProgress : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFileAndMoves()
    {
        frmProgress window;
        QProgressDialog *dialog = window.dialog();
        auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("prgBar"));
        auto *note = dialog->findChild<QLabel *>(QStringLiteral("lblNote"));
        QVERIFY(bar && note);
        // The title begins with a blank; the label text does not.
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Please Wait..."));
        QCOMPARE(note->text(), QStringLiteral("Please wait..."));
        QVERIFY(!dialog->isVisible());

        // Only the file name after the last backslash shows, here "26-10-2005.txt".
        window.Initilise(200, QStringLiteral("C:\\Logs\\26-10-2005.txt"));
        QCOMPARE(note->text(), QStringLiteral("Processing 26-10-2005.txt"));
        window.Show();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        window.UpdateProgress(50);
        QCOMPARE(bar->value(), 50);
        QCOMPARE(bar->maximum(), 200);
        // Reaching the end neither hides nor resets the window: the import does that itself.
        window.UpdateProgress(200);
        QVERIFY(dialog->isVisible());
        window.SetLabel(QStringLiteral("Updating database ..."));
        QCOMPARE(note->text(), QStringLiteral("Updating database ..."));
        // Saves a picture of the dialog; nothing checks it.
        dialog->grab().save(QStringLiteral("/tmp/ovlogimp_frmProgress.png"));

        // Reset empties the label; Hide is what makes the dialog invisible.
        window.Reset();
        QCOMPARE(note->text(), QString());
        window.Hide();
        QVERIFY(!dialog->isVisible());
    }

    void emptyRangeIsNotSet()
    {
        frmProgress window;
        window.Initilise(10, QStringLiteral("/logs/a.txt"));
        // A maximum of 0 is ignored and 10 stays, but the label still takes the new file name.
        window.Initilise(0, QStringLiteral("/logs/b.txt"));
        QCOMPARE(window.dialog()->maximum(), 10);
        QCOMPARE(window.dialog()->labelText(), QStringLiteral("Processing b.txt"));
    }

    void staysHiddenUntilShown()
    {
        frmProgress window;
        // Lets the event loop run, so a deferred show would have happened by now.
        QTest::qWait(100);
        window.Initilise(5, QStringLiteral("a.txt"));
        QVERIFY(!window.dialog()->isVisible());
    }
};

ORVANE_TEST_MAIN(TestFrmProgress)
#include "tst_frmProgress.moc"
