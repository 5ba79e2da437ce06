// Driver commands for the app settings the menus touch: network
// reachability, the quality level and the current language.

#include "platform/automation/Automation.h"
#include "platform/engine/Application.h"
#include "platform/l10n/Localization.h"

namespace rifle {
namespace {

// {"op":"net","reachable":false} pins reachability until set back (true,
// or null for the real answer); without "reachable" it only reports.
RIFLEMAN_DRIVER_COMMAND("net", [](const Json& cmd) -> Json {
    if (auto it = cmd.find("reachable"); it != cmd.end()) {
        if (it->is_null()) {
            Application::OverrideReachability({});
        } else if (it->is_boolean()) {
            const NetworkReachability r =
                it->get<bool>() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
            Application::OverrideReachability([r]() { return r; });
        } else {
            throw CommandError("\"reachable\" must be true, false or null");
        }
    }
    return Application::InternetReachability() != NetworkReachability::NotReachable;
});

RIFLEMAN_DRIVER_COMMAND("quality", [](const Json&) -> Json { return QualitySettings::GetQualityLevel(); });

RIFLEMAN_DRIVER_COMMAND("language", [](const Json&) -> Json { return Localization::CurrentLanguage(); });

}  // namespace
}  // namespace rifle
