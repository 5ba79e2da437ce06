/*
 * Simulates ad networks on a clock of its own that moves only when Pump is called. Load and Finish
 * queue their outcomes through Later, and Pump runs them once due, so callers get their answer
 * after their own call has returned. The shared static state holds one loaded flag per network and
 * placement, the pending queue and at most one ad on screen. Show does not check or use up the
 * loaded flag; the network wrappers do that with IsLoaded and TakeLoaded.
 */
#include "platform/adnetworks/AdSandbox.h"

#include <algorithm>
#include <deque>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Time.h"

namespace rifle {

namespace {

// A long run keeps the newest records only.
constexpr std::size_t kMaxRecords = 10000;

// A queued callback: due is an absolute time on the sandbox clock, and seq is its place in the
// order of requests.
struct Pending {
    double due = 0;
    std::uint64_t seq = 0;
    std::function<void()> fn;
};

struct State {
    AdSandbox::Settings settings;
    std::map<std::string, bool, std::less<>> fill;    // set by SetFill
    std::map<std::string, bool, std::less<>> loaded;
    std::deque<AdRecord> record;
    std::vector<Pending> pending;
    std::uint64_t nextSeq = 0;
    double clock = 0;
    std::optional<AdSandbox::Showing> showing;
    std::mt19937 random{std::random_device{}()};
};

State& S() {
    static State s;
    return s;
}

std::string Key(std::string_view network, std::string_view placement) {
    std::string k(network);
    k += '/';
    k += placement;
    return k;
}

// The exact place wins over the whole network, even with a rate of 0: given "AdMob" at 1 and
// "AdMob/banner" at 0, the banner gets 0 and the interstitial 1. A place named by neither gets 0.
double Rate(std::string_view network, std::string_view placement) {
    const auto& rates = S().settings.fillRates;
    if (auto it = rates.find(Key(network, placement)); it != rates.end()) return it->second;
    if (auto it = rates.find(std::string(network)); it != rates.end()) return it->second;
    return 0;
}

bool DrawFill(std::string_view network, std::string_view placement) {
    if (auto it = S().fill.find(Key(network, placement)); it != S().fill.end()) return it->second;
    const double rate = Rate(network, placement);
    // A rate of 0 returns before drawing, so such places do not advance the random sequence that a
    // fixed seed makes repeatable.
    return rate > 0 && std::uniform_real_distribution<double>(0, 1)(S().random) < rate;
}

// Pumps the sandbox at the start of every engine frame, and starts each
// engine with a fresh sandbox.
class AdSandboxSystem : public EngineSystem {
public:
    AdSandboxSystem() { AdSandbox::Reset(); }
    int Order() const override { return -50; }
    void BeginFrame() override { AdSandbox::Pump(Time::unscaledDeltaTime); }
};

}  // namespace

RIFLEMAN_SYSTEM(AdSandboxSystem);

// Dropping the pending queue also drops its callbacks without running them. The sequence counter
// runs on, since only the order of its values matters.
void AdSandbox::Reset() {
    State& s = S();
    s.settings = Settings{};
    s.fill.clear();
    s.loaded.clear();
    s.record.clear();
    s.pending.clear();
    s.clock = 0;
    s.showing.reset();
}

const AdSandbox::Settings& AdSandbox::GetSettings() { return S().settings; }

void AdSandbox::SetSettings(Settings settings) {
    S().settings = std::move(settings);
    // Seed 0 leaves the generator as it is, running on from its random start or from an earlier
    // seed.
    if (S().settings.seed != 0) S().random.seed(S().settings.seed);
}

bool AdSandbox::LoadSettingsFile(const std::string& path, std::string& error) {
    Json j;
    if (!ReadJsonFile(path, path, j, error)) return false;
    // Filled from the defaults and not from the current settings, so a key absent from the file
    // returns to its default. Nothing is applied until the whole file has passed its checks.
    Settings s;
    try {
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        auto seconds = [&](const char* key, double& out) {
            if (!j.contains(key)) return;
            if (!j[key].is_number() || j[key].get<double>() < 0 || j[key].get<double>() > 3600)
                throw std::runtime_error(std::string("\"") + key + "\" must be seconds from 0 to 3600");
            out = j[key].get<double>();
        };
        seconds("loadDelay", s.loadDelay);
        seconds("interstitialSeconds", s.interstitialSeconds);
        seconds("closeButtonAfter", s.closeButtonAfter);
        seconds("videoSeconds", s.videoSeconds);
        // A number is kept as its JSON text, so 25 and "25" both give the amount 25.
        if (j.contains("rewardAmount")) s.rewardAmount = j["rewardAmount"].is_string() ? j["rewardAmount"].get<std::string>() : j["rewardAmount"].dump();
        if (j.contains("rewardCurrency")) s.rewardCurrency = j["rewardCurrency"].get<std::string>();
        if (j.contains("seed")) {
            // Checked at 64 bits first, because a larger value would be cut down silently when
            // read as unsigned. Negative and fractional numbers fail the type test.
            if (!j["seed"].is_number_unsigned() || j["seed"].get<std::uint64_t>() > 0xffffffffu)
                throw std::runtime_error("\"seed\" must be a whole number from 0 to 4294967295");
            s.seed = j["seed"].get<unsigned>();
        }
        if (j.contains("fill")) {
            if (!j["fill"].is_object()) throw std::runtime_error("\"fill\" must be an object of rates");
            for (const auto& [place, rate] : j["fill"].items()) {
                if (!rate.is_number() || rate.get<double>() < 0 || rate.get<double>() > 1)
                    throw std::runtime_error("fill rate of \"" + place + "\" must be a number from 0 to 1");
                s.fillRates[place] = rate.get<double>();
            }
        }
    } catch (const std::exception& e) {  // a wrong type (json::type_error) included
        error = path + ": " + e.what();
        return false;
    }
    SetSettings(std::move(s));
    return true;
}

void AdSandbox::SetFill(std::string_view network, std::string_view placement, bool fill) {
    // This entry outranks the fill rates until Reset. Taking the ad clears only the loaded flag,
    // so after a fill of true the next possible load succeeds again.
    S().fill[Key(network, placement)] = fill;
    S().loaded[Key(network, placement)] = fill;
}

bool AdSandbox::IsLoaded(std::string_view network, std::string_view placement) {
    auto it = S().loaded.find(Key(network, placement));
    return it != S().loaded.end() && it->second;
}

bool AdSandbox::TakeLoaded(std::string_view network, std::string_view placement) {
    auto it = S().loaded.find(Key(network, placement));
    if (it == S().loaded.end() || !it->second) return false;
    it->second = false;
    return true;
}

bool AdSandbox::MayFill(std::string_view network, std::string_view placement) {
    if (auto it = S().fill.find(Key(network, placement)); it != S().fill.end()) return it->second;
    return Rate(network, placement) > 0;
}

void AdSandbox::Load(std::string network, std::string placement, bool possible, std::function<void(bool)> done) {
    Later(S().settings.loadDelay, [network = std::move(network), placement = std::move(placement), possible,
                                   done = std::move(done)] {
        // The fill is drawn when the delay ends, so a SetFill made while the load is under way
        // still counts, whereas `possible` keeps its value from the request. A failed load leaves
        // an ad that was already waiting in place.
        const bool ok = possible && DrawFill(network, placement);
        if (ok) S().loaded[Key(network, placement)] = true;
        if (done) done(ok);
    });
}

void AdSandbox::Note(std::string_view network, std::string_view call, std::string_view placement, std::string_view detail) {
    auto& r = S().record;
    r.push_back(AdRecord{std::string(network), std::string(call), std::string(placement), std::string(detail)});
    if (r.size() > kMaxRecords) r.pop_front();
}

std::vector<AdRecord> AdSandbox::TakeRecord() {
    std::vector<AdRecord> out(std::make_move_iterator(S().record.begin()), std::make_move_iterator(S().record.end()));
    S().record.clear();
    return out;
}

void AdSandbox::Later(double delay, std::function<void()> fn) {
    State& s = S();
    // A negative delay counts as 0, which makes the callback due at the present clock time; even a
    // pump of 0 seconds then runs it.
    s.pending.push_back(Pending{s.clock + std::max(0.0, delay), s.nextSeq++, std::move(fn)});
}

void AdSandbox::Pump(double dt) {
    State& s = S();
    s.clock += std::max(0.0, dt);
    const std::uint64_t before = s.nextSeq;
    // Due callbacks are moved out before the first one runs, because a callback may call Later and
    // so change the pending queue.
    std::vector<Pending> due;
    std::erase_if(s.pending, [&](Pending& p) {
        if (p.seq >= before || p.due > s.clock) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Earlier due times run first. The stable sort keeps callbacks with equal times in the order
    // they were asked for.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& p : due) p.fn();
}

bool AdSandbox::Show(std::string network, std::string placement, bool rewarded, std::function<void(ShowResult)> done) {
    if (S().showing) return false;
    S().showing = Showing{std::move(network), std::move(placement), rewarded, 0, std::move(done)};
    return true;
}

// The pointer leads into the shared state and is no longer valid once Finish or Reset removes the
// ad.
const AdSandbox::Showing* AdSandbox::OnScreen() { return S().showing ? &*S().showing : nullptr; }

bool AdSandbox::Finish(ShowResult result) {
    if (!S().showing) return false;
    // Moved out first, since the reset destroys the ad together with its callback. The screen is
    // free as soon as Finish returns, before the callback has run.
    std::function<void(ShowResult)> done = std::move(S().showing->done);
    S().showing.reset();
    if (done) Later(0, [done = std::move(done), result] { done(result); });
    return true;
}

void AdSandbox::AdvanceScreen(double realDt) {
    if (!S().showing) return;
    Showing& ad = *S().showing;
    ad.elapsed += std::max(0.0, realDt);
    const double length = ad.rewarded ? S().settings.videoSeconds : S().settings.interstitialSeconds;
    // Finish destroys the ad that the reference names, so nothing may use it after this call.
    if (ad.elapsed >= length) Finish(ShowResult::Finished);
}

bool AdSandbox::ButtonShowing() { return S().showing && S().showing->elapsed >= S().settings.closeButtonAfter; }

bool AdSandbox::PressButton() {
    if (!ButtonShowing()) return false;
    // With the default 2 seconds, a press at 1.9 does nothing. From 2.0 on it ends the ad, and a
    // rewarded video ends as Skipped, which AppLovin answers without a reward.
    return Finish(S().showing->rewarded ? ShowResult::Skipped : ShowResult::Finished);
}

}  // namespace rifle
