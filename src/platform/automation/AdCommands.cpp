// Driver commands for the sandbox ad networks and the remote settings:
// fill, the record of requests and shows, finishing the ad on screen,
// AppLovin event texts, and remote values for the next configuration run.

#include <array>
#include <cstdint>
#include <cmath>
#include <limits>

#include "platform/adnetworks/AdSandbox.h"
#include "platform/adnetworks/AppLovin.h"
#include "platform/adnetworks/RemoteSettings.h"
#include "platform/automation/Automation.h"

namespace rifle {
namespace {

constexpr std::array<std::string_view, 4> kNetworks = {"Chartboost", "AdMob", "AppLovin", "VideoAdNetwork"};

// {"op":"ads.fill","network":"AdMob","placement":"interstitial","value":true}
// ("location" for a Chartboost location).
RIFLEMAN_DRIVER_COMMAND("ads.fill", [](const Json& cmd) -> Json {
    const std::string network = Automation::RequireString(cmd, "network");
    bool known = false;
    for (std::string_view n : kNetworks) known = known || n == network;
    if (!known) throw CommandError("unknown network '" + network + "' (Chartboost, AdMob, AppLovin, VideoAdNetwork)");
    const char* placeKey = cmd.contains("location") ? "location" : "placement";
    const std::string placement = Automation::RequireString(cmd, placeKey);
    const Json& value = Automation::Require(cmd, "value");
    if (!value.is_boolean()) throw CommandError("\"value\" must be true or false");
    AdSandbox::SetFill(network, placement, value.get<bool>());
    return value;
});

RIFLEMAN_DRIVER_COMMAND("ads.log", [](const Json&) -> Json {
    Json out = Json::array();
    for (const AdRecord& r : AdSandbox::TakeRecord())
        out.push_back({{"network", r.network}, {"call", r.call}, {"placement", r.placement}, {"detail", r.detail}});
    return out;
});

RIFLEMAN_DRIVER_COMMAND("ads.screen", [](const Json&) -> Json {
    const AdSandbox::Showing* ad = AdSandbox::OnScreen();
    if (!ad) return nullptr;
    return {{"network", ad->network}, {"placement", ad->placement}, {"rewarded", ad->rewarded}};
});

// {"op":"ads.finish","result":"Finished"}: the ad on screen ends so; its
// result and events arrive with the next frame.
RIFLEMAN_DRIVER_COMMAND("ads.finish", [](const Json& cmd) -> Json {
    const std::string result = Automation::RequireString(cmd, "result");
    ShowResult r;
    if (result == "Finished") r = ShowResult::Finished;
    else if (result == "Skipped") r = ShowResult::Skipped;
    else if (result == "Failed") r = ShowResult::Failed;
    else throw CommandError("\"result\" must be Finished, Skipped or Failed");
    const AdSandbox::Showing* ad = AdSandbox::OnScreen();
    if (!ad) throw CommandError("no ad is on screen");
    Json shown = {{"network", ad->network}, {"placement", ad->placement}};
    AdSandbox::Finish(r);
    return shown;
});

// {"op":"ads.event","text":"LOADFAILED"}: delivered to AppLovin's listener
// object now, as the SDK's message between frames; whether one took it.
RIFLEMAN_DRIVER_COMMAND("ads.event", [](const Json& cmd) -> Json {
    return AppLovin::DeliverEvent(Automation::RequireString(cmd, "text"));
});

// {"op":"remote","key":"AdPriority0","int":3} (or "bool", "float",
// "string"; "remove": true takes the key away); without "key" it reports
// every value.
RIFLEMAN_DRIVER_COMMAND("remote", [](const Json& cmd) -> Json {
    if (!cmd.contains("key")) {
        if (cmd.value("clear", false)) RemoteSettings::ApplyFetched(Json::object());
        return RemoteSettings::Values();
    }
    const std::string key = Automation::RequireString(cmd, "key");
    if (cmd.value("remove", false)) {
        RemoteSettings::SetValue(key, nullptr);
        return nullptr;
    }
    if (auto it = cmd.find("int"); it != cmd.end()) {
        if (!it->is_number_integer() || it->get<long long>() < INT32_MIN || it->get<long long>() > INT32_MAX)
            throw CommandError("\"int\" must be a whole number of 32 bits");
        RemoteSettings::SetValue(key, *it);
    } else if (auto b = cmd.find("bool"); b != cmd.end()) {
        if (!b->is_boolean()) throw CommandError("\"bool\" must be true or false");
        RemoteSettings::SetValue(key, *b);
    } else if (auto f = cmd.find("float"); f != cmd.end()) {
        if (!f->is_number() || std::abs(f->get<double>()) > std::numeric_limits<float>::max())
            throw CommandError("\"float\" must be a number a float holds");
        RemoteSettings::SetValue(key, Json(static_cast<double>(static_cast<float>(f->get<double>()))));
    } else if (auto s = cmd.find("string"); s != cmd.end()) {
        if (!s->is_string()) throw CommandError("\"string\" must be a text");
        RemoteSettings::SetValue(key, *s);
    } else {
        throw CommandError("give \"int\", \"bool\", \"float\", \"string\" or \"remove\"");
    }
    return RemoteSettings::Values()[key];
});

}  // namespace
}  // namespace rifle
