#include "StartupFixture.h"

#include "ovlogon/clsLogonMain.h"
#include "ovlogon/frmOV_ProgramLogin.h"
#include "tests/support/TestMain.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace startuptest;

// A new hall: the console starts on an empty program folder, and the first staff logon (here the
// daily report's) asks the administrator to choose a password.
class tst_ovpro_firstlogon : public QObject
{
    Q_OBJECT

private slots:
    void firstLogonChoosesTheAdministratorsPassword()
    {
        Console hall;
        ovlogon::installProgramLogin();
        hall.start().Sub_Main();
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QVERIFY(hall.start().Login());

        QString confirmCaption;
        bool accountListShown = true;
        auto answer
            = testsupport::whenModalShows<ovlogon::frmOV_ProgramLogin>([&](ovlogon::frmOV_ProgramLogin *dialog) {
                  confirmCaption = dialog->findChild<QLabel *>(QStringLiteral("lblPassword"))->text();
                  accountListShown = dialog->findChild<QWidget *>(QStringLiteral("cboLogonAccount"))->isVisible();
                  QVERIFY(dialog->grab().save(QStringLiteral("/tmp/ovpro_firstlogon.png")));
                  QTest::keyClicks(
                      dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword1")), QStringLiteral("Ch0sen"));
                  QTest::keyClicks(
                      dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword")), QStringLiteral("Ch0sen"));
                  dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
              });
        ovpro::CreateDailyReport(*hall.start().Main(), *hall.start().Login(), hall.start().Forms());

        QCOMPARE(confirmCaption, QStringLiteral("C&onfirm:"));
        QVERIFY(!accountListShown);
        // Account 1 passed, and the report of the day's log was made for it.
        QVERIFY(hall.events.list.contains(QStringLiteral("report 14-12-2026.txt 0 1")));
        QVERIFY(hall.events.list.contains(QStringLiteral("report shown")));
        // The password is kept, never in clear.
        const auto logon = hall.start().LogonMain();
        QVERIFY(logon->GetAllLogons());
        const QString stored = logon->Logons()->item(1)->Password();
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(QStringLiteral("Ch0sen"), Qt::CaseInsensitive));
    }
};

ORVANE_TEST_MAIN(tst_ovpro_firstlogon)
#include "tst_ovpro_firstlogon.moc"
