#pragma once
// Remotely tuned settings by key. Nothing is fetched yet, so every key reads
// the default the caller gives, as a key the server never sent would.

#include <string>
#include <string_view>

namespace rifle {

class RemoteSettings {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
    static std::string GetString(std::string_view key, std::string defaultValue);
};

}  // namespace rifle
