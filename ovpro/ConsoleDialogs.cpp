#include "ovpro/ConsoleDialogs.h"

#include "ovpro/config/widgets/frmOV_Options.h"
#include "ovpro/core/modOV_Main.h"

namespace ovpro {

void installConfigurationDialogs(modOV_Main &start)
{
    modOV_Main *s = &start;
    start.Forms().make.createOptions = [s] {
        config::OptionsHost host;
        host.main = s->Main();
        // The accounts the staff logon for the options has just read.
        host.logons = s->LogonMain();
        host.showWardenConfig = [s] { return ShowWardenConfig(s->Forms()); };
        return config::frmOV_Options::create(std::move(host));
    };
}

} // namespace ovpro
