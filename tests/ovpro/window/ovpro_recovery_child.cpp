// A console made of the real main window and root object, on a clock of its own.
//
//     ovpro_recovery_child crash <program folder> <settings file> <start time> <minutes>
//         pays one session on station 3, starts a post-paid session on station 1 and a
//         pre-paid one on station 2 (left selected), lets that many minutes pass, runs one tick of the control
//         timer, says "ready<TAB>station 1 start<TAB>station 2 state<TAB>takings" and runs on
//         until it is killed.
//     ovpro_recovery_child save <program folder> <settings file> <start time>
//         starts a post-paid session on station 1 and a pre-paid one on station 2, lets 45
//         minutes pass, runs one tick of the control timer, then ends station 1 and saves it
//         with the panel's own buttons, says "ready<TAB>takings" and runs on until it is killed.
//     ovpro_recovery_child goods <program folder> <settings file> <start time>
//         a hall with goods: starts a post-paid session on station 1 and a pre-paid one on
//         station 2, sells 3 Cola on station 2's goods pane, selects station 1 and sells 4
//         Coffee on the post-paid panel's, says "ready<TAB>station 1 goods<TAB>station 2 goods
//         <TAB>goods total" (the quantities of the stations' records, the post-paid panel's goods
//         total) and runs on until it is killed.
//     ovpro_recovery_child picture <png file>
//         twelve stations, three in use (one pre-paid, counting down), after a start that
//         brought them back from the recovery file: the window as the operator sees it.

#include "tests/ovpro/window/RecoveryHall.h"

#include "platform/vbrt/Convert.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <memory>

namespace {

// The fakes of a test run, answering Yes to every question, with the clock at the start given;
// the folders are the caller's to set afterwards.
struct FakeServices : testsupport::TestEnvironment
{
    explicit FakeServices(const QDateTime &start)
    {
        clock.set(start);
        messageBox.answerAllWith(platform::vb::ResultYes);
    }
    void reportBoxes() const
    {
        for (const auto &call : messageBox.calls)
            std::fprintf(stderr, "box: %s\n", qPrintable(call.text));
    }
};

// A console of four stations on the test's folders (arguments 2 and 3), its clock at the start
// given (argument 4), its window set up.
struct ChildConsole
{
    // stocked: the hall sells the small bar's goods.
    explicit ChildConsole(const QStringList &args, bool stocked = false)
        : fakes(QDateTime::fromString(args.at(4), Qt::ISODate))
    {
        platform::setProgramFolder(args.at(2));
        platform::setSettingsFile(args.at(3));
        recoveryhall::prepareDatabase(4);
        if (stocked)
            recoveryhall::stockGoods();
        root = recoveryhall::makeRoot(components);
        window = std::make_unique<ovpro::frmOV_OneWin>(*root);
    }
    // Says "ready" and the fields once what the window left for its event loop is done, then
    // runs on until it is killed.
    int readyThenRun(QApplication &app, const QStringList &fields)
    {
        QCoreApplication::processEvents();
        fakes.reportBoxes();
        std::printf("ready\t%s\n", qPrintable(fields.join(QLatin1Char('\t'))));
        std::fflush(stdout);
        return app.exec();
    }

    FakeServices fakes;
    ovpro::ComponentRegistry components;
    std::unique_ptr<ovpro::clsOV_Main> root;
    std::unique_ptr<ovpro::frmOV_OneWin> window;
};

int crash(QApplication &app, const QStringList &args)
{
    ChildConsole console(args);
    auto &window = *console.window;
    if (!window.Initialise())
        return 2;
    recoveryhall::ControlTimer timer(window);
    recoveryhall::paidSession(window, 3, 2.5);
    recoveryhall::startPostPaid(window, 1);
    recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00"));
    // The pre-paid panel stays in front: the tick copies it into its record before saving.
    console.fakes.clock.advanceMinutes(args.at(5).toInt());
    timer.tick();
    QCoreApplication::processEvents();
    const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
    return console.readyThenRun(app,
        { members->item(1)->StartTime(), members->item(2)->B4StateString(),
            vbrt::CStr(console.root->DeriveRunningTotal()) });
}

int saveThenCrash(QApplication &app, const QStringList &args)
{
    ChildConsole console(args);
    auto &window = *console.window;
    if (!window.Initialise())
        return 2;
    recoveryhall::ControlTimer timer(window);
    recoveryhall::startPostPaid(window, 1);
    recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00"));
    console.fakes.clock.advanceMinutes(45);
    timer.tick();
    recoveryhall::select(window, 1);
    recoveryhall::endAndSaveOnThePanel(window);
    return console.readyThenRun(app, { vbrt::CStr(console.root->DeriveRunningTotal()) });
}

int sellGoodsThenCrash(QApplication &app, const QStringList &args)
{
    ChildConsole console(args, true);
    auto &window = *console.window;
    if (!window.Initialise())
        return 2;
    // The operator sees the window: the goods panes take what is typed into them.
    window.show();
    recoveryhall::startPostPaid(window, 1);
    recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00"));
    QCoreApplication::processEvents();
    recoveryhall::sellGoods(*window.ovaB4Screen(1)->goodsPane(), QStringLiteral("Cola"), QStringLiteral("3"));
    // The operator's click on station 1's row.
    window.fgSystems()->grid().setRow(1);
    recoveryhall::sellGoods(*window.ovaScreen()->goodsPane(), QStringLiteral("Coffee"), QStringLiteral("4"));
    const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
    return console.readyThenRun(
        app, { members->item(1)->GetGoodsQty(), members->item(2)->GetGoodsQty(), window.ovaScreen()->OW_TotalGoods() });
}

int picture(const QStringList &args)
{
    // The hall lives in the fakes' own temporary folder, on an afternoon of its own.
    FakeServices fakes(QDateTime(QDate(2026, 12, 14), QTime(14, 20)));
    recoveryhall::prepareDatabase(12);
    recoveryhall::stockGoods();
    ovpro::ComponentRegistry components;
    {
        const auto root = recoveryhall::makeRoot(components);
        ovpro::frmOV_OneWin window(*root);
        if (!window.Initialise())
            return 2;
        recoveryhall::ControlTimer timer(window);
        recoveryhall::paidSession(window, 6, 3.5);
        recoveryhall::paidSession(window, 9, 1.75);
        recoveryhall::startPostPaid(window, 4);
        fakes.clock.advanceMinutes(7);
        recoveryhall::startPrePaid(window, 7, QStringLiteral("1"), QStringLiteral("30"));
        fakes.clock.advanceMinutes(3);
        recoveryhall::startPostPaid(window, 1);
        fakes.clock.advanceMinutes(1);
        timer.tick();
    }
    fakes.clock.advanceMinutes(12);
    const auto root = recoveryhall::makeRoot(components);
    ovpro::frmOV_OneWin window(*root);
    if (!window.Initialise())
        return 3;
    recoveryhall::ControlTimer timer(window);
    timer.tick();
    if (window.ovaB4Screen(6))
        window.ovaB4Screen(6)->tmrB4Timer_Timer();
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    fakes.reportBoxes();
    // A window of flat colours loses nothing visible in a palette of 256, and the file shrinks
    // to a fraction.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QImageWriter writer(args.at(2), "png");
    writer.setQuality(0);
    return writer.write(image) ? 0 : 4;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args.at(1) == QLatin1String("crash"))
        return crash(app, args);
    if (args.size() >= 5 && args.at(1) == QLatin1String("save"))
        return saveThenCrash(app, args);
    if (args.size() >= 5 && args.at(1) == QLatin1String("goods"))
        return sellGoodsThenCrash(app, args);
    if (args.size() >= 3 && args.at(1) == QLatin1String("picture"))
        return picture(args);
    std::fprintf(stderr,
        "usage: ovpro_recovery_child crash <folder> <settings> <start> <minutes> | save <folder> <settings> <start> "
        "| goods <folder> <settings> <start> | picture <png>\n");
    return 1;
}
