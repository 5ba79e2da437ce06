// The quality level a run starts at: the engine's own start-up choice, read
// from saved data under the key scenes/project.json names:
//   "quality": {"savedKey": "GraphicSetting", "default": 2}
// A missing or out-of-range saved value starts at the default.

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/KeyValueStore.h"

namespace rifle {
namespace {

class StartupQuality : public EngineSystem {
public:
    void ApplyProjectSettings() override {
        const Json& project = Engine::Get().projectSettings();
        int level = QualitySettings::kLevelCount - 1;
        std::string key;
        if (auto it = project.find("quality"); it != project.end() && it->is_object()) {
            if (auto d = it->find("default"); d != it->end() && d->is_number_integer()) {
                const long long v = d->get<long long>();
                if (v >= 0 && v < QualitySettings::kLevelCount) level = static_cast<int>(v);
            }
            if (auto k = it->find("savedKey"); k != it->end() && k->is_string()) key = k->get<std::string>();
        }
        if (!key.empty()) {
            const int saved = Prefs().GetInt(key, level);
            if (saved >= 0 && saved < QualitySettings::kLevelCount) level = saved;
        }
        QualitySettings::SetQualityLevel(level);
    }
};

RIFLEMAN_SYSTEM(StartupQuality);

}  // namespace
}  // namespace rifle
