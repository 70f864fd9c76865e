// A pre-paid panel's state string as the console hands it back from its records and the
// recovery file: restored into a real panel, which then counts down a few seconds. A state is
// restored or refused with one report; the countdown never reports it again.

#include "fuzz/FuzzSupport.h"

#include "ovcalc/clsCalcMain.h"
#include "panes/ovan21/ucB4Screen.h"

#include <QApplication>

namespace {

// The panel needs a widget application, made before the support's own.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = { name, nullptr };
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    static ovan21::ucB4Screen *panel = [] {
        auto *made = new ovan21::ucB4Screen;
        auto calc = std::make_shared<ovcalc::clsCalcMain>();
        calc->CreateCalcElement(QStringLiteral("Day,0,0.5=1I30I1I0I30I0.0333I30@2I60I1.8I1I60I0.03I60"));
        made->setOVCalc(calc);
        made->setAssignUsersCaptions({ QStringLiteral("Day") });
        made->setCaption(QStringLiteral("PC 1"));
        return made;
    }();
    const QString state = QString::fromUtf8(fuzzsupport::bytes(data, size));
    const qsizetype before = env.messageBox.calls.size();
    panel->OW_SetState(state, QDateTime());
    const qsizetype afterRestore = env.messageBox.calls.size();
    for (int second = 0; second < 3; ++second) {
        env.clock.advanceSeconds(61);
        panel->tmrB4Timer_Timer();
    }
    // A refused state is refused once; a restored one counts down without a report.
    if (afterRestore > before + 1 || env.messageBox.calls.size() != afterRestore)
        __builtin_trap();
    panel->ClearAll();
    env.sound.played.clear();
    return 0;
}
