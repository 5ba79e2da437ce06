#pragma once
// The cross-promotion's files in the persistent data folder: the cached
// descriptor and one icon per list position, under the names of one variant
// ("Korvane_SelfCrossPromo.json" and "SelfCrossPromo_" + index + ".png" for
// the promo window). Writes go to "<file>.tmp" and are renamed over the
// file, so a crash or a full disk never leaves half a file; a failed write
// or rename is logged on the error log and leaves the old file.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/ui/Sprite.h"

namespace rifle {

class SelfCrossPromoUtils {
public:
    SelfCrossPromoUtils(std::string settingsFile, std::string imagePrefix, std::string logPrefix)
        : settingsFile_(std::move(settingsFile)), imagePrefix_(std::move(imagePrefix)), logPrefix_(std::move(logPrefix)) {}

    std::string GetSettingsFilePath() const;
    bool ConfigFileExists() const;
    std::string GetImagePath(int index) const;
    bool ImageExists(int index) const;
    // The icon as a sprite: 40 pixels per unit, pivot at the centre. Null
    // (with an error line when the file is there but is no image) otherwise.
    std::shared_ptr<Sprite> GetSprite(int index) const;

    // False (logged) when the file could not be written whole.
    bool WriteSettings(const std::string& text) const;
    bool WriteImage(int index, std::span<const std::uint8_t> bytes) const;
    void DeleteImage(int index) const;
    // Renames a damaged cached descriptor to "<file>.corrupt" (logged).
    void MoveSettingsAside() const;

    // Writes `bytes` to `path` through "<path>.tmp" and a rename.
    static bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

private:
    std::string settingsFile_;
    std::string imagePrefix_;
    std::string logPrefix_;
};

}  // namespace rifle
