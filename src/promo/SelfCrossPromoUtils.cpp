/*
 * Maps one variant's descriptor and numbered icons to paths in the persistent data folder, and
 * reads, writes and removes them there. WriteSettings and WriteImage both go through
 * WriteFileAtomically, which fills a temporary file and renames it into place. Nothing is
 * remembered between calls: existence is asked of the disk each time, and the three name strings
 * are the whole state.
 */
#include "promo/SelfCrossPromoUtils.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/ImageFile.h"
#include "platform/engine/Log.h"

namespace rifle {
namespace {

std::string InData(const std::string& name) {
    return (std::filesystem::path(Application::PersistentDataPath()) / name).string();
}

// The error_code overload does not throw; a path that cannot be examined counts as no file, as
// does a folder of that name.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string SelfCrossPromoUtils::GetSettingsFilePath() const { return InData(settingsFile_); }

bool SelfCrossPromoUtils::ConfigFileExists() const { return IsFile(GetSettingsFilePath()); }

std::string SelfCrossPromoUtils::GetImagePath(int index) const {
    return InData(imagePrefix_ + std::to_string(index) + ".png");
}

bool SelfCrossPromoUtils::ImageExists(int index) const { return IsFile(GetImagePath(index)); }

std::shared_ptr<Sprite> SelfCrossPromoUtils::GetSprite(int index) const {
    const std::string path = GetImagePath(index);
    // A missing icon is an ordinary case and returns null without a log line; only a file that
    // fails to decode is logged.
    if (!IsFile(path)) return nullptr;
    ImageRgba image;
    std::string error;
    if (!DecodeImageFile(path, image, error)) {
        Log::Error(logPrefix_ + "icon " + std::to_string(index) + ": " + error);
        return nullptr;
    }
    auto sprite = Sprite::Create(path, image.width, image.height, 40.0f);
    sprite->pivot = Vec2(0.5f, 0.5f);
    // Moved to avoid copying the pixel buffer; width and height were read from image before this.
    sprite->pixels = std::move(image.pixels);
    return sprite;
}

// Returns false with `error` filled in if a step fails, and the target then keeps its former
// content, since it is touched only by the final rename.
bool SelfCrossPromoUtils::WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                              std::string& error) {
    // Next to the target, so both are in the same folder and the rename need not cross file
    // systems.
    const std::string tmp = path + ".tmp";
    // O_TRUNC discards what an interrupted earlier run may have left in the temporary file.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next call starts at
    // 4096 with 5904 left. Empty input skips the loop and yields an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // Interrupted by a signal before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename; otherwise a crash could leave the final name on
    // content that never reached the disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // rename replaces an existing target in one step, so a reader finds either the old file or the
    // new one.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + tmp + " to " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool SelfCrossPromoUtils::WriteSettings(const std::string& text) const {
    std::string error;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (WriteFileAtomically(GetSettingsFilePath(), bytes, error)) return true;
    Log::Error(logPrefix_ + error);
    return false;
}

bool SelfCrossPromoUtils::WriteImage(int index, std::span<const std::uint8_t> bytes) const {
    std::string error;
    if (WriteFileAtomically(GetImagePath(index), bytes, error)) return true;
    Log::Error(logPrefix_ + error);
    return false;
}

// Removing a file that is not there is no error, and other failures are dropped without a log
// line.
void SelfCrossPromoUtils::DeleteImage(int index) const {
    std::error_code ec;
    std::filesystem::remove(GetImagePath(index), ec);
}

void SelfCrossPromoUtils::MoveSettingsAside() const {
    const std::string path = GetSettingsFilePath();
    const std::string aside = path + ".corrupt";
    std::error_code ec;
    // An earlier ".corrupt" file is replaced, so at most one damaged copy is kept. After success
    // ConfigFileExists is false, which sends the next download down the first-load path.
    std::filesystem::rename(path, aside, ec);
    if (ec) Log::Error(logPrefix_ + "cannot move the damaged cache aside: " + ec.message());
    else Log::Error(logPrefix_ + "damaged cache moved aside as " + aside);
}

}  // namespace rifle
