#include "ovpro/ConsoleDialogs.h"

#include "ovpro/config/widgets/frmOV_Options.h"
#include "ovpro/config/widgets/frmOV_Rates.h"
#include "ovpro/config/widgets/frmOV_SettingsTest.h"
#include "ovpro/config/widgets/frmOV_WardenConfig.h"
#include "ovpro/core/modOV_Main.h"

namespace ovpro {

void installConfigurationDialogs(modOV_Main &start, std::function<void(config::OptionsHost &)> adjust)
{
    modOV_Main *s = &start;
    // The guard connection dialog works on the root object of the moment: a refresh makes a
    // new one.
    start.Forms().make.createWardenConfig = [s]() -> std::unique_ptr<IWardenConfigDialog> {
        if (!s->Main())
            return nullptr;
        return config::frmOV_WardenConfig::create(*s->Main());
    };
    start.Forms().make.createOptions = [s, adjust = std::move(adjust)] {
        config::OptionsHost host;
        host.main = s->Main();
        // The accounts the staff logon for the options has just read.
        host.logons = s->LogonMain();
        host.showWardenConfig = [s] { return ShowWardenConfig(s->Forms()); };
        host.createRates = [] { return config::frmOV_Rates::create(); };
        host.createSettingsTest = [main = host.main] { return config::frmOV_SettingsTest::create(*main); };
        if (adjust)
            adjust(host);
        return config::frmOV_Options::create(std::move(host));
    };
}

} // namespace ovpro
