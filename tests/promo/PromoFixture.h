/*
 * The fixture runs the real promotion handlers in an engine scene and lets a test check what they
 * did through files, request counts, log lines and widgets. SetUp redirects the data path and
 * starts the server. A test then usually calls Serve for the catalogue text, loads the text built
 * by WindowScene, and calls RunUntilIdle before it looks at results. Server handlers run on the
 * HTTP library's threads while the test runs frames on its own.
 */
#pragma once
// A menu-sized scene with the cross-promotion's widgets, a data folder of
// its own, and a catalogue server on 127.0.0.1: "/desc" serves whatever
// the test set last, "/icon/N.png" a 2x2 PNG, "/missing" a 404 and
// "/to-file" a redirect to a file address. Every path's requests are counted.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "EngineFixture.h"
#include "LocalHttpServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TypeInfo.h"
#include "promo/MoreAppsHandler.h"
#include "promo/NativeAdsHandler.h"
#include "promo/SelfCrossPromotionHandler.h"

// The length is passed explicitly because the bytes contain zeros; built from the pointer alone,
// the string would end at the first one.
inline const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00"
    "\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\x38\xa1\xa1\x01\x44\x0c\x10\x0a\x00\x21\x2e\x04"
    "\x61\x1e\xe0\x6d\xc2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

class PromoFixture : public EngineFixture {
protected:
    void SetUp() override {
        // Handlers see a LAN connection whatever network the machine has. A test can replace this
        // answer later, before it loads its scene.
        rifle::Application::OverrideReachability([] { return rifle::NetworkReachability::ReachableViaLocalAreaNetwork; });
        EngineFixture::SetUp();
        // The data path is process-wide, so the old one is kept for TearDown to put back.
        oldData_ = rifle::Application::PersistentDataPath();
        rifle::Application::SetPersistentDataPath(data_.Path().string());
        // These flags are static and outlive a test in the same process. Left true by an earlier
        // test, they would stop the next one's handler from asking the server, and
        // Requests("/desc") would stay 0.
        rifle::SelfCrossPromotionHandler::_updatesChecked = false;
        rifle::NativeAdsHandler::_updatesChecked = false;
        rifle::MoreAppsHandler::_updatesChecked = false;
        auto& s = http_.server();
        s.Get("/desc", [this](const httplib::Request& q, httplib::Response& r) {
            // Count takes and releases mutex_ itself, so it must run before the lock below;
            // std::mutex cannot be locked twice by one thread.
            Count(q.path);
            std::lock_guard<std::mutex> lock(mutex_);
            r.set_content(descriptor_, "application/json");
        });
        // The counted path is the one asked for, not the pattern, so "/icon/0.png" and
        // "/icon/1.png" have separate counts.
        s.Get(R"(/icon/(\d+)\.png)", [this](const httplib::Request& q, httplib::Response& r) {
            Count(q.path);
            r.set_content(kPng, "image/png");
        });
        s.Get("/missing", [this](const httplib::Request& q, httplib::Response& r) {
            Count(q.path);
            r.status = 404;
        });
        s.Get("/to-file", [this](const httplib::Request& q, httplib::Response& r) {
            Count(q.path);
            r.set_redirect("file:///etc/passwd");
        });
        http_.Start();
    }
    void TearDown() override {
        // The base is torn down while the data path still points at the test's own folder; only
        // then are the process-wide settings put back.
        EngineFixture::TearDown();
        rifle::Application::SetPersistentDataPath(oldData_);
        rifle::Application::OverrideReachability({});
    }

    // Takes effect from the next "/desc" request, so it can also be called between two scene
    // loads. Until the first call the body is empty.
    void Serve(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        descriptor_ = text;
    }
    // Needs the exact path. One never asked for gives 0, because operator[] inserts a zero entry,
    // which is also why this is not const.
    int Requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[path];
    }
    int IconRequests() {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        // rfind with position 0 is a prefix test. Three icons fetched once each give 3; "/to-file"
        // and "/missing" are not included, even when they stand in for an icon.
        for (const auto& [path, c] : counts_)
            if (path.rfind("/icon/", 0) == 0) n += c;
        return n;
    }

    // A catalogue of `n` apps "com.maker.appK" with icons on the server.
    std::string Catalogue(int version, int n) const {
        // An explicit array keeps the list "[]" when n is 0. The number in each Id equals the
        // entry's index, which lets a test match a chosen Id to the random index. Equal arguments
        // give equal text, so a cached file can be compared with a second call.
        rifle::Json apps = rifle::Json::array();
        for (int k = 0; k < n; ++k)
            apps.push_back({{"AppTitle", "App " + std::to_string(k)},
                            {"IconUrl", http_.Url("/icon/" + std::to_string(k) + ".png")},
                            {"Id", "com.maker.app" + std::to_string(k)}});
        return rifle::Json{{"Version", version}, {std::string("AppsList") + "-Android", apps}}.dump();
    }
    // For entries that Catalogue cannot make, such as odd Ids, other icon addresses or an empty
    // list. Pass a JSON array, since it is written as given.
    static std::string CatalogueOf(int version, const rifle::Json& apps) {
        return rifle::Json{{"Version", version}, {std::string("AppsList") + "-Android", apps}}.dump();
    }

    // The promo window, with a scene-wired click counter on both buttons.
    // `more` adds the more-apps page with its list and static entries.
    std::string WindowScene(const std::string& url, const std::string& extra = "") const {
        // The scene's own click binding is one listener on every button, so a count of 1 means
        // that no handler has added its action. The component type PromoClickCounter must be
        // registered by the test that loads this scene.
        auto button = [](const char* name) {
            return std::string(R"({"name": ")") + name +
                   R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Clicks", "component": "PromoClickCounter", "operation": "Count"}]}]})";
        };
        // url is pasted in without escaping, so it must hold no quotes or backslashes. extra lands
        // inside the objects array straight after Promo and therefore has to begin with a comma.
        return R"({"objects": [{"name": "Clicks", "components": [{"type": "PromoClickCounter"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
              {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
              {"name": "Cross", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
              )" + button("Play") + "," + button("Ok") + "," + button("More") + R"(,
              {"name": "List", "components": [{"type": "RectTransform"}]}]},
            {"name": "Promo", "components": [{"type": "SelfCrossPromotionHandler", "logOn": true,
              "configFileUrl": ")" + url + R"(", "PromoImage": "/Canvas/Icon", "PlayBtn": "/Canvas/Play",
              "OkBtn": "/Canvas/Ok"}]})" + extra + "]}";
    }

    // Frames (1 ms apart in real time) until every routine has ended.
    void RunUntilIdle(double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // At least one frame runs even if no routine exists on entry. The sleep gives the server's
        // threads real time to answer between frames.
        do {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (engine().routines().Count() > 0 && std::chrono::steady_clock::now() < end);
        // A failed ASSERT leaves only this function; the calling test carries on with its next
        // line.
        ASSERT_EQ(engine().routines().Count(), 0u) << "routines still running";
    }

    std::filesystem::path File(const std::string& name) const { return data_.Path() / name; }
    // Replaces an existing file. The temporary stream closes at the end of the statement, so the
    // bytes can be read back on return.
    void WriteData(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string; use Exists to tell the two apart.
    std::string ReadData(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

    // The addresses opened since the capture began.
    std::vector<std::string> Opened() const {
        std::vector<std::string> out;
        // The prefix "Open URL " is 9 characters long, so substr(9) leaves just the address. Order
        // and repeats are kept: two presses give two entries.
        for (const auto& l : log_.Lines())
            if (l.text.rfind("Open URL ", 0) == 0) out.push_back(l.text.substr(9));
        return out;
    }
    bool Logged(rifle::LogLevel level, const std::string& text) const { return log_.Contains(level, text); }
    // Compares the whole line and ignores its level, unlike Logged, which takes one.
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const auto& l : log_.Lines()) n += l.text == text ? 1 : 0;
        return n;
    }

    // Null when the scene has no such object, so a mistyped name shows up as a null pointer in the
    // test.
    template <class T> T* Handler(const std::string& object = "Promo") {
        rifle::GameObject* go = engine().FindAny(object);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T> T* Widget(const std::string& path) {
        rifle::GameObject* go = engine().FindAny(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    TempDir data_{"rifleman-promo"};
    std::string oldData_;
    LocalHttpServer http_;
    // Guards descriptor_ and counts_, which the test and the server's threads share.
    std::mutex mutex_;
    std::string descriptor_;
    std::map<std::string, int> counts_;
    rifle::LogCapture log_;

private:
    void Count(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_[path];
    }
};
