/*
 * Drives the real sign-on/sign-off dialog through modOV_Login on a console root whose daily log
 * has been started. Typed names sign on, a chosen entry signs off, and every way of leaving
 * without OK counts as cancel and stores nothing. SignOnOff runs the dialog modally and returns
 * only when it closes, so each test schedules its keystrokes and clicks with whenShown before
 * calling it.
 */
#include "ovpro/core/widgets/frmOV_Login.h"

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using consoletest::Console;

namespace {

// Runs the action on the sign-on dialog as soon as it is up (polling, so a dialog that opens
// late is still found).
void whenShown(std::function<void(ovpro::frmOV_Login *)> action)
{
    // The timer has no parent; it deletes itself once it finds the dialog and keeps polling every
    // 10 ms until then.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *dialog = qobject_cast<ovpro::frmOV_Login *>(QApplication::activeModalWidget())) {
            // Stopping before the action runs keeps it from firing again on a later tick while the
            // dialog is still the active modal widget.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

void shoot(QWidget *w, const QString &name)
{
    w->grab().save(QStringLiteral("/tmp/") + name + QStringLiteral(".png"));
}

} // namespace

class TestLoginDialog : public QObject
{
    Q_OBJECT

private slots:
    void typedNamesSignOn()
    {
        Console hall;
        // Log reset at midnight on, log copy off.
        hall.startLog(true, false);
        ovpro::SignOnOffDialogView view;
        ovpro::modOV_Login login(hall.root(), view);
        whenShown([](ovpro::frmOV_Login *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Staff Sign On"));
            QVERIFY(d->findChild<QLineEdit *>(QStringLiteral("txtUserName"))->isVisible());
            QVERIFY(!d->findChild<QComboBox *>(QStringLiteral("cboSignOff"))->isVisible());
            QVERIFY(!d->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->isVisible());
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("lblSignOnNote"))->text(),
                QStringLiteral("For multiple signon use comma \",\" as a separator between names."));
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("txtUserName")), QStringLiteral("Ann,Bob"));
            shoot(d, QStringLiteral("frmOV_Login_signon"));
            // Return accepts the dialog the way OK does.
            QTest::keyClick(d, Qt::Key_Return);
        });
        // Returns only after the scheduled action has closed the dialog.
        QVERIFY(login.SignOnOff(ovpro::SignOnMode));
        // The typed text is stored as it stands, commas included.
        QCOMPARE(hall.root().OV_RegSettings()->OVRegItem()->SignOnStaff(), QStringLiteral("Ann,Bob"));
    }

    void chosenEntrySignsOff()
    {
        Console hall;
        hall.startLog(true, false);
        // Two signed-on names give the sign-off list its two entries.
        hall.root().OV_RegSettings()->OVRegItem()->setSignOnStaff(QStringLiteral("Ann,Bob"));
        ovpro::SignOnOffDialogView view;
        ovpro::modOV_Login login(hall.root(), view);
        whenShown([](ovpro::frmOV_Login *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Staff Sign Off"));
            auto *combo = d->findChild<QComboBox *>(QStringLiteral("cboSignOff"));
            QVERIFY(combo->isVisible());
            QCOMPARE(combo->count(), 2);
            // Index 1 is the second name, so signing it off leaves only the first.
            combo->setCurrentIndex(1);
            shoot(d, QStringLiteral("frmOV_Login_signoff"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QVERIFY(login.SignOnOff(ovpro::SignOffMode));
        QCOMPARE(hall.root().OV_RegSettings()->OVRegItem()->SignOnStaff(), QStringLiteral("Ann"));
    }

    void everyWayOutButOKIsCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("Cancel button") << "cancel";
    }

    void everyWayOutButOKIsCancel()
    {
        QFETCH(QString, how);
        Console hall;
        hall.startLog(true, false);
        ovpro::SignOnOffDialogView view;
        ovpro::modOV_Login login(hall.root(), view);
        whenShown([how](ovpro::frmOV_Login *d) {
            // A name is typed first, so each way out shows the typed name is thrown away, not
            // merely absent.
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("txtUserName")), QStringLiteral("Ann"));
            if (how == QLatin1String("close"))
                d->close();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        QVERIFY(!login.SignOnOff(ovpro::SignOnMode));
        // Nothing was stored, so the signed-on staff text stays empty.
        QCOMPARE(hall.root().OV_RegSettings()->OVRegItem()->SignOnStaff(), QString());
    }
};

ORVANE_TEST_MAIN(TestLoginDialog)
#include "tst_frmOV_Login.moc"
