#pragma once

#include "ovlogon/clsLogonMain.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/frmOV_ReportForm.h"
#include "platform/vbrt/Format.h"

#include "tests/ovpro/core/ConsoleFixture.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSize>
#include <QStringList>

// A worked day of the console written by its own log writer, and the hosts a report is built
// with in the tests.
namespace reporttest {

const QDate kDay(2026, 12, 13);

// The lines of the day in the order the console writes them; the clock moves along.
struct WorkedDay
{
    // Writes the day into the console's daily log (with the copy on, which alone receives the
    // comment line) and returns the path of the copy, the file holding every kind of line.
    static QString write(consoletest::Console &hall)
    {
        hall.env.clock.set(QDateTime(kDay, QTime(8, 0, 0)));
        hall.startLog(true, true);
        auto &root = hall.root();
        const auto at = [&](int h, int m) { hall.env.clock.set(QDateTime(kDay, QTime(h, m, 0))); };
        const auto general = [&] { return vbrt::GeneralDate(hall.env.clock.now()); };
        ovpro::AppendData(root, QString(), 0);
        at(8, 1);
        ovpro::AppendData(root, ">> " + general() + " Sign On: Ann >>", 0);
        at(8, 5);
        ovpro::AppendData(root, QString(">> ") + general() + " Sign On: Ann,Bob >>", 0);
        at(9, 40);
        ovpro::AppendData(root, "PC 1, 08:10,09:40,1:30|1.5,,2|Standard:£3, £6.5,", 0);
        at(9, 45);
        ovpro::AppendData(root, "PC 2, 09:00,1:00,0:45|,,|Kids \"Special\":£2, £2,", 0);
        ovpro::AppendData(root, ovpro::CommentLogEntry("3", 1) + "PC 3, 10:00,--:--,0:00|,,|Standard:£0, £0", -1);
        at(11, 15);
        ovpro::AppendData(root, "PC 3, 10:00,11:15,1:15|,0.8,|Standard%10:£2.25, £3.05,M001", 0);
        at(12, 0);
        ovpro::AppendData(root, "PC 4, 11:30,0:30,0:30|,,1|Standard:£1, £2,", 0);
        at(12, 30);
        ovpro::AppendData(root, "<< " + general() + " Sign Off: Ann <<", 0);
        at(18, 0);
        ovpro::AppendData(root, "End Total 13.55", 0);
        return hall.copyFile(QStringLiteral("13-12-2026.txt"));
    }
};

// The form's window, as the tests see it: picture sizes of a 96 dpi screen, and a record of
// the prints and unloads asked for.
class FakeReportView : public ovpro::IReportView
{
public:
    QSize PictureSize(const QString &key) const override
    {
        if (key == QLatin1String("imgTitle"))
            return QSize(5400, 540);
        return QSize(240, 240);
    }
    bool PrintGrid(const QString &docName, bool showDialog) override
    {
        prints.append({ docName, showDialog });
        return true;
    }
    void Unload() override { ++unloads; }

    QList<QPair<QString, bool>> prints;
    int unloads = 0;
};

// A staff logon root holding accounts with chosen rights of the report's program.
inline std::shared_ptr<ovlogon::clsLogonMain> logonRootWith(const QList<QPair<int, QList<bool>>> &accounts)
{
    auto root = ovlogon::clsLogonMain::create();
    auto logons = vbrt::makeCollection<ovlogon::clsLogonAccount>();
    for (const auto &[id, rights] : accounts) {
        auto account = std::make_shared<ovlogon::clsLogonAccount>();
        account->setAccount_ID(id);
        auto programs = vbrt::makeCollection<ovlogon::clsProgram>();
        auto program = std::make_shared<ovlogon::clsProgram>();
        program->setProgram_ID(3);
        auto options = vbrt::makeCollection<ovlogon::clsProgramOption>();
        for (int i = 0; i < rights.size(); ++i) {
            auto option = std::make_shared<ovlogon::clsProgramOption>();
            option->setInternalID(static_cast<int16_t>(i + 1));
            option->setProgram_ID(3);
            option->setAccessOK(rights.at(i));
            options->add(option, QString::number(i + 1));
        }
        program->setOptions(options);
        programs->add(program, QStringLiteral("3"));
        account->setPrograms(programs);
        logons->add(account, QString::number(id));
    }
    root->setLogons(logons);
    return root;
}

} // namespace reporttest
