/*
 * Keeps a catalogue of promoted apps and their icons on disk and hands it to the variants through
 * IconStep and ShowCatalogue. Start refreshes from the cached file if there is one; a server
 * answer runs from DownloadJsonDescriptor through VersionCheck into updateMoreAppsPage, which
 * swaps the cache and _currentDesc on a first load, over an unread cache or for a higher Version.
 * updateUI then fetches icons one at a time before showing the catalogue. Icon files are numbered
 * by list position, so they fit only the catalogue they were fetched for.
 */
#include "promo/CrossPromoHandler.h"

#include "platform/engine/Application.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSystem.h"

namespace rifle {

// The body cap of the downloads: a catalogue is far smaller.
constexpr std::size_t kMaxDescriptorBytes = 8u << 20;

void CrossPromoHandler::Info(const std::string& text) const {
    if (logOn) Log::Info(logPrefix_ + text);
}

// Unlike Info, errors are logged whatever logOn says.
void CrossPromoHandler::Error(const std::string& text) const { Log::Error(logPrefix_ + text); }

void CrossPromoHandler::Start() {
    BeforeLoad();
    if (files_.ConfigFileExists()) {
        const bool loaded = loadConfig();
        StartCoroutine(updateUI(false));
        if (!loaded) {
            // A damaged cache would block the window for good: put it aside
            // and let the download take the first-load path.
            files_.MoveSettingsAside();
            // This check ignores UpdatesChecked. With no descriptor updateUI returns before its
            // own closing check, so the repair has to be started here.
            checkForUpdates();
        }
    } else if (!UpdatesChecked()) {
        // Only the first handler of a run asks the server, with or without a cache.
        checkForUpdates();
    }
    Info("data path: " + files_.GetSettingsFilePath());
}

void CrossPromoHandler::checkForUpdates() {
    // Set before the download starts, so a failed download is not tried again by later handlers
    // that look at the flag.
    UpdatesChecked() = true;
    StartCoroutine(DownloadJsonDescriptor());
}

Routine CrossPromoHandler::DownloadJsonDescriptor() {
    auto download = StartHttpGet(configFileUrl);
    co_await WaitForDownload(download);
    if (download->error()) {
        Error("WWW error: " + *download->error());
        co_return;
    }
    Info("Descriptor downloaded");
    co_await VersionCheck(download->text());
}

// The file on disk, not _currentDesc, decides whether this is a first load. The raw response text
// is what gets stored, so the next loadConfig parses the same bytes that passed parseResponse
// here.
Routine CrossPromoHandler::updateMoreAppsPage(std::string responseJson) {
    std::shared_ptr<const CrossPromoDescriptor> fresh = parseResponse(responseJson);
    if (!fresh) {
        Error("Error parsing downloaded descriptor file");
        co_return;
    }
    if (!files_.ConfigFileExists()) {
        Info("First time file load");
        files_.WriteSettings(responseJson);
        _currentDesc = fresh;
        // Icons already on disk are kept here. When checkForUpdates led here the flag is already
        // set, so this refresh does not ask the server again.
        co_await updateUI(false);
        co_return;
    }
    // A cache this handler could not read counts as older than anything.
    if (_currentDesc && _currentDesc->Version >= fresh->Version) {
        Info("Downloaded version is not new.");
        co_return;
    }
    const int oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
    // Drops icons past the new end: going from 5 apps to 3 deletes icons 3 and 4. With an unread
    // cache oldCount is 0 and nothing is deleted.
    for (int i = fresh->AppsCount; i < oldCount; ++i)
        if (files_.ImageExists(i)) files_.DeleteImage(i);
    files_.WriteSettings(responseJson);
    _currentDesc = fresh;
    // Every icon is fetched again because position 2 may now belong to another app while the file
    // for 2 still shows the old one.
    co_await updateUI(true);
}

Routine CrossPromoHandler::updateUI(bool forceReplace) {
    // The refresh keeps the catalogue it started with, even if a newer one
    // arrives meanwhile.
    const std::shared_ptr<const CrossPromoDescriptor> desc = _currentDesc;
    if (!desc) {
        Error("desciptor is NULL");
        co_return;
    }
    bool firstIcon = false;
    for (int i = 0; i < desc->AppsCount; ++i) {
        bool available = true;
        // Without forceReplace an icon on disk is used as it is, so a normal refresh downloads
        // just the missing ones.
        if (forceReplace || !files_.ImageExists(i)) {
            auto r = std::make_shared<RoutineWithResult<bool>>();
            // Waiting here keeps the downloads in sequence, so IconStep sees positions in
            // catalogue order and r->result is final when read.
            co_await r->Start(*this, downloadImage(i, r));
            if (!r->result) {
                Error("Failded to load image");
                available = false;
            }
        }
        IconStep(*desc, i, available, firstIcon);
    }
    ShowCatalogue(*desc);
    // A forced refresh comes from a server answer, so it must not start another check. A plain one
    // checks only after the cached catalogue is on screen.
    if (!forceReplace && !UpdatesChecked()) checkForUpdates();
}

Routine CrossPromoHandler::downloadImage(int index, std::shared_ptr<RoutineWithResult<bool>> result) {
    // Failure is the answer until the icon is written, so each early co_return below reads as
    // false in updateUI.
    result->Produce(false);
    const std::shared_ptr<const CrossPromoDescriptor> desc = _currentDesc;
    // updateUI counts up to AppsCount while the entries sit in Items, so the index is held against
    // the real size before it is used.
    if (!desc || index < 0 || index >= static_cast<int>(desc->Items.size())) co_return;
    auto download = StartHttpGet(desc->Items[static_cast<std::size_t>(index)].IconUrl);
    co_await WaitForDownload(download);
    if (download->error()) {
        Error("WWW error: " + *download->error());
        co_return;
    }
    result->Produce(files_.WriteImage(index, download->bytes()));
}

// Clears _currentDesc first, so after a false return it is null and no earlier catalogue stays in
// use.
bool CrossPromoHandler::loadConfig() {
    _currentDesc.reset();
    std::string text;
    std::string error;
    if (!ReadFileBytes(files_.GetSettingsFilePath(), "", text, error, kMaxDescriptorBytes)) {
        Error("Json parse error");
        return false;
    }
    _currentDesc = parseResponse(text);
    return _currentDesc != nullptr;
}

std::shared_ptr<const CrossPromoDescriptor> CrossPromoHandler::parseResponse(const std::string& json) {
    std::string error;
    std::optional<CrossPromoDescriptor> d = CrossPromoDescriptor::Parse(json, error);
    if (!d) {
        Error("Json parse error");
        return nullptr;
    }
    // Shared and const: replacing _currentDesc leaves a refresh that still holds the older
    // catalogue untouched.
    return std::make_shared<const CrossPromoDescriptor>(std::move(*d));
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. '&' (0x26) gives
// "%26", and the bytes C3 A9 give "%C3%A9".
std::string CrossPromoHandler::EscapeQueryValue(const std::string& value) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The unsigned type matters: with a signed char a byte above 127 would be negative, and c >> 4
    // would index before kHex.
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string CrossPromoHandler::StoreAddress(const std::string& id) const {
    return storeDetailsAddress + EscapeQueryValue(id);
}

std::function<void()> CrossPromoHandler::getBtnAction(const std::string& id) const {
    // The address is built now and owned by the lambda, so a click does not depend on the
    // descriptor or this handler still being there.
    return [address = StoreAddress(id)] { Application::OpenURL(address); };
}

void CrossPromoHandler::SetAction(ButtonAction& slot, Button* button, std::function<void()> action) {
    // The old listener goes first, because its id is lost once the slot is reset. Without this
    // each refresh would add one more action to the same click.
    if (Button* old = slot.button.get()) old->onClick.RemoveListener(slot.listener);
    // Reset before the null test, so a missing button leaves an empty slot instead of a stale
    // listener id.
    slot = {};
    if (!button) return;
    slot.button = button;
    slot.listener = button->onClick.AddListener(std::move(action));
}

}  // namespace rifle
