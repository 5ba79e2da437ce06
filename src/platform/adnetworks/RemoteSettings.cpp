/*
 * Holds one process-wide set of JSON values and answers typed lookups from it, falling back to the
 * caller's default when the stored value does not fit. The engine system in this file sets the
 * address and the cache when project settings are applied, then polls a running download at the
 * start of each frame. A finished download is parsed and handed to ApplyFetched, which replaces
 * the whole set and saves it; SetValue saves in the same way after changing one key.
 */
#include "platform/adnetworks/RemoteSettings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSystem.h"

namespace rifle {

namespace {

struct State {
    Json values = Json::object();
    std::string cacheFile;
    std::string url;
    std::shared_ptr<HttpDownload> fetch;
};

State& S() {
    static State s;
    return s;
}

bool Storable(const Json& v) { return v.is_boolean() || v.is_number() || v.is_string(); }

// The pointer leads into the live set, so it must not be kept across a change of the values.
const Json* Find(std::string_view key) {
    auto it = S().values.find(std::string(key));
    return it == S().values.end() ? nullptr : &*it;
}

void SaveCache() {
    const std::string& path = S().cacheFile;
    if (path.empty()) return;
    // Written beside and renamed over, so a crash leaves the old cache or the new one.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream, and so writes out its buffer, before the rename.
        // Renaming while it is open could put a half-written file in the cache's place.
        std::ofstream out(temp, std::ios::trunc);
        out << DumpJson(S().values) << '\n';
        if (!out) {
            Log::Error("Remote settings: cannot write " + temp);
            return;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) Log::Error("Remote settings: cannot replace " + path);
}

// Every engine starts with the cache of its data folder and the address of
// its project file.
class RemoteSettingsSystem : public EngineSystem {
public:
    // The state is static and outlives the engine, so a download still running has to be dropped
    // here.
    ~RemoteSettingsSystem() override { S().fetch.reset(); }
    // After the network's poll, which finishes downloads.
    int Order() const override { return -90; }
    void BeginFrame() override {
        if (!S().fetch || !S().fetch->isDone()) return;
        // Taken out of the state before its outcome is looked at, so on every path below, failures
        // included, Fetching() is false again and a new Fetch can start.
        const std::shared_ptr<HttpDownload> d = std::move(S().fetch);
        S().fetch.reset();
        if (d->error()) {
            Log::Error("Remote settings: fetch from " + d->url() + " failed: " + *d->error());
            return;
        }
        Json values;
        std::string error;
        if (!ParseJson(d->text(), values, error) || !values.is_object()) {
            Log::Error("Remote settings: " + d->url() + " sent no JSON object" + (error.empty() ? "" : ": " + error));
            return;
        }
        RemoteSettings::ApplyFetched(values);
        Log::Info("Remote settings: " + std::to_string(RemoteSettings::Values().size()) + " values from " + d->url());
    }
    void ApplyProjectSettings() override {
        // A download begun under the former settings must not arrive later and overwrite the
        // values of the new ones.
        S().fetch.reset();
        RemoteSettings::Clear();
        Engine& engine = Engine::Get();
        // One branch is a stored value and the other a temporary, so the result is a copy, which
        // the reference keeps alive to the end of the method.
        const Json& section = engine.projectSettings().contains("remoteSettings")
                                  ? engine.projectSettings()["remoteSettings"] : Json::object();
        std::string url = section.is_object() && section.contains("url") && section["url"].is_string()
                              ? section["url"].get<std::string>() : "";
        // A variable that is set but empty does not override the project's address.
        if (const char* env = std::getenv("RIFLEMAN_REMOTE_SETTINGS_URL"); env && *env) url = env;
        RemoteSettings::SetUrl(url);
        // Without a data folder the path is empty, which turns off both reading and saving the
        // cache.
        RemoteSettings::UseCacheFile(engine.options().useDataDir
                                         ? Application::PersistentDataPath() + "/remote-settings.json" : "");
    }
};

}  // namespace

RIFLEMAN_SYSTEM(RemoteSettingsSystem);

int RemoteSettings::GetInt(std::string_view key, int defaultValue) {
    const Json* v = Find(key);
    // A number stored as floating point gives the default even when it is whole; nothing is
    // rounded here.
    if (!v || !v->is_number_integer()) return defaultValue;
    // Read wide first, so that 3000000000, which is above the int limit of 2147483647, is seen by
    // the range test and gives the default instead of wrapping to a negative number.
    const long long n = v->get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    const Json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    const double d = v->get<double>();
    // Written as a negated range because comparisons with NaN are false, so NaN gives the default
    // too. So does 1e39, since a float ends near 3.4e38.
    if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return defaultValue;
    return static_cast<float>(d);
}

bool RemoteSettings::GetBool(std::string_view key, bool defaultValue) {
    const Json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::string RemoteSettings::GetString(std::string_view key, std::string defaultValue) {
    const Json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

bool RemoteSettings::HasKey(std::string_view key) { return Find(key) != nullptr; }

const Json& RemoteSettings::Values() { return S().values; }

void RemoteSettings::ApplyFetched(const Json& values) {
    // Built apart and moved in at the end, so passing Values() itself is fine. An argument that is
    // not an object leaves the set empty, and that empty set is saved.
    Json kept = Json::object();
    if (values.is_object())
        for (const auto& [k, v] : values.items())
            if (Storable(v)) kept[k] = v;
    S().values = std::move(kept);
    SaveCache();
}

void RemoteSettings::SetValue(const std::string& key, const Json& value) {
    // Removing a key that is absent changes nothing but still rewrites the cache. An array or
    // object returns before the save.
    if (value.is_null()) S().values.erase(key);
    else if (Storable(value)) S().values[key] = value;
    else return;
    SaveCache();
}

// Empties memory only: the cache file, its path and the address stay, so UseCacheFile can read the
// same values back.
void RemoteSettings::Clear() { S().values = Json::object(); }

void RemoteSettings::UseCacheFile(const std::string& path) {
    S().cacheFile = path;
    // Emptied before any check, so values from an earlier cache never linger when the new file is
    // absent or unreadable. Nothing is saved here; an unreadable file stays until the next save
    // replaces it.
    S().values = Json::object();
    if (path.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    Json cached;
    std::string error;
    if (!ReadJsonFile(path, path, cached, error) || !cached.is_object()) {
        Log::Error("Remote settings: unreadable cache " + (error.empty() ? path : error));
        return;
    }
    // The same filter as for fetched values, so a nested value in the file cannot enter the set.
    for (const auto& [k, v] : cached.items())
        if (Storable(v)) S().values[k] = v;
}

bool RemoteSettings::Fetch() {
    // A held download is the mark of a fetch under way. It is released when BeginFrame finds it
    // done, so further fetches depend on frames running.
    if (S().url.empty() || S().fetch) return false;
    S().fetch = StartHttpGet(S().url);
    return true;
}

bool RemoteSettings::Fetching() { return S().fetch != nullptr; }

const std::string& RemoteSettings::CacheFile() { return S().cacheFile; }
const std::string& RemoteSettings::Url() { return S().url; }
void RemoteSettings::SetUrl(std::string url) { S().url = std::move(url); }

}  // namespace rifle
