#pragma once
// Remotely tuned settings by key: the values last fetched from the server,
// or the default the caller gives when a key is absent (or holds a value of
// another type). Fetched values are cached on disk in the data folder
// ("remote-settings.json") and read back at the next start, so a launch
// without network still answers with what the last fetch brought.
//
// The server's address is the "url" of the "remoteSettings" section of
// scenes/project.json ($RIFLEMAN_REMOTE_SETTINGS_URL overrides it); the
// window client fetches at start when the device is reachable. Headless,
// nothing is fetched: the driver's remote command sets values.

#include <string>
#include <string_view>

#include "platform/engine/Value.h"

namespace rifle {

class RemoteSettings {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
    static std::string GetString(std::string_view key, std::string defaultValue);
    static bool HasKey(std::string_view key);

    // Every value, as a JSON object.
    static const Json& Values();
    // A fetch's outcome: the server's whole set replaces the values and is
    // cached. Values that are not numbers, booleans or texts are dropped.
    static void ApplyFetched(const Json& values);
    // One value as though the server had sent it (null removes the key);
    // cached too.
    static void SetValue(const std::string& key, const Json& value);
    static void Clear();

    // The cache file ("" keeps no cache: tests with in-memory saved data).
    // Setting it reads what it holds; an unreadable cache is logged and
    // the values stay empty.
    static void UseCacheFile(const std::string& path);
    static const std::string& CacheFile();

    // The server's address ("" when none is configured).
    static const std::string& Url();
    static void SetUrl(std::string url);
    // Fetches the values from the address (a JSON object of keys and
    // values). The answer takes effect on a later frame, when it arrives; a
    // failed fetch or a body that is not a JSON object is logged and the
    // values stay. False when there is no address or a fetch is under way.
    static bool Fetch();
    static bool Fetching();
};

}  // namespace rifle
