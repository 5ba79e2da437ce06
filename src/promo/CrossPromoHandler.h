#pragma once
// The download and cache machinery shared by the promo window
// (SelfCrossPromotionHandler), its native variant (NativeAdsHandler) and the
// more-apps page (MoreAppsHandler). Each variant gives its file names, log
// prefix, run-wide "checked" flag and what the refresh shows.
//
// Start: with a cache, load it and refresh (icons fetched where missing),
// then check the server; without one, check the server first. Only the
// first handler of each variant in a run checks the server.
// A newer catalogue rewrites the cache, deletes the icons past its end,
// fetches every icon again and refreshes with a new choice.
//
// Decided where the catalogue leaves it open:
// - an empty app list: nothing is chosen and the window is left as it is
//   (image and buttons untouched); the server check still runs;
// - the chosen app's icon is missing: the image shows no sprite, both
//   buttons still open the app's page, the server check still runs;
// - a second refresh on the same window removes the click action this
//   handler added before adding the new one (actions wired in the scene stay);
// - a cached descriptor that cannot be parsed is moved aside after
//   "desciptor is NULL" and the server is checked, so the download takes the
//   first-load path and repairs the cache;
// - the store address carries the app's Id percent-escaped (only A-Z a-z
//   0-9 - . _ ~ pass as they are), so an Id cannot change the address.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/ui/Button.h"
#include "promo/CrossPromoDescriptor.h"
#include "promo/RoutineWithResult.h"
#include "promo/SelfCrossPromoUtils.h"

namespace rifle {

class CrossPromoHandler : public Component {
public:
    bool logOn = false;
    std::string configFileUrl;
    // The store's details page; the app's Id (escaped) follows it.
    std::string storeDetailsAddress = "https://play.google.com/store/apps/details?id=";
    std::shared_ptr<const CrossPromoDescriptor> _currentDesc;

    void Start() override;
    void checkForUpdates();
    Routine DownloadJsonDescriptor();
    Routine updateMoreAppsPage(std::string responseJson);
    Routine updateUI(bool forceReplace);
    Routine downloadImage(int index, std::shared_ptr<RoutineWithResult<bool>> result);
    // True when the cached file was read and parsed into _currentDesc.
    bool loadConfig();
    std::shared_ptr<const CrossPromoDescriptor> parseResponse(const std::string& json);
    std::function<void()> getBtnAction(const std::string& id) const;

    // The address the click action for `id` opens.
    std::string StoreAddress(const std::string& id) const;
    // Percent-escapes every byte but A-Z a-z 0-9 - . _ ~
    static std::string EscapeQueryValue(const std::string& value);

protected:
    explicit CrossPromoHandler(SelfCrossPromoUtils files, std::string logPrefix)
        : files_(std::move(files)), logPrefix_(std::move(logPrefix)) {}

    virtual bool& UpdatesChecked() = 0;
    // The version-check routine under the variant's name.
    virtual Routine VersionCheck(std::string responseJson) { return updateMoreAppsPage(std::move(responseJson)); }
    // Before the start step's load (the more-apps page's static entries).
    virtual void BeforeLoad() {}
    // The refresh's icon loop: called for each position after its icon
    // step; `available` is false when its download failed. `firstIcon`
    // starts false in each refresh.
    virtual void IconStep(const CrossPromoDescriptor&, int /*index*/, bool /*available*/, bool& /*firstIcon*/) {}
    // Steps 3 to 5 of the refresh.
    virtual void ShowCatalogue(const CrossPromoDescriptor& desc) = 0;

    // Replaces the click action this handler put on `button` before.
    struct ButtonAction {
        Ref<Button> button;
        std::uint64_t listener = 0;
    };
    void SetAction(ButtonAction& slot, Button* button, std::function<void()> action);

    void Info(const std::string& text) const;
    void Error(const std::string& text) const;
    const SelfCrossPromoUtils& files() const { return files_; }

    // The fields and operations every variant registers.
    template <class T>
    static void DescribeCommon(TypeInfo<T>& t) {
        t.field("logOn", &T::logOn)
            .field("configFileUrl", &T::configFileUrl)
            .field("storeDetailsAddress", &T::storeDetailsAddress)
            .operation("checkForUpdates", static_cast<void (T::*)()>(&T::checkForUpdates))
            .operation("loadConfig", static_cast<bool (T::*)()>(&T::loadConfig))
            .operation("DownloadJsonDescriptor", static_cast<Routine (T::*)()>(&T::DownloadJsonDescriptor))
            .operation("updateUI", static_cast<Routine (T::*)(bool)>(&T::updateUI));
    }

private:
    SelfCrossPromoUtils files_;
    std::string logPrefix_;
};

}  // namespace rifle
