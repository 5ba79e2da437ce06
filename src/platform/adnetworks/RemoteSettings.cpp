/*
 * Hands the caller's default straight back for each type of setting and ignores the key, so no key
 * can cause an error.
 */
#include "platform/adnetworks/RemoteSettings.h"

namespace rifle {

int RemoteSettings::GetInt(std::string_view, int defaultValue) { return defaultValue; }
float RemoteSettings::GetFloat(std::string_view, float defaultValue) { return defaultValue; }
bool RemoteSettings::GetBool(std::string_view, bool defaultValue) { return defaultValue; }
std::string RemoteSettings::GetString(std::string_view, std::string defaultValue) { return defaultValue; }

}  // namespace rifle
