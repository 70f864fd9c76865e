#include "ovpro/ConsoleDialogs.h"

#include "ovpro/config/widgets/frmOV_Options.h"
#include "ovpro/core/modOV_Main.h"

namespace ovpro {

void installConfigurationDialogs(modOV_Main &start, std::function<void(config::OptionsHost &)> adjust)
{
    modOV_Main *s = &start;
    start.Forms().make.createOptions = [s, adjust = std::move(adjust)] {
        config::OptionsHost host;
        host.main = s->Main();
        // The accounts the staff logon for the options has just read.
        host.logons = s->LogonMain();
        host.showWardenConfig = [s] { return ShowWardenConfig(s->Forms()); };
        if (adjust)
            adjust(host);
        return config::frmOV_Options::create(std::move(host));
    };
}

} // namespace ovpro
