#pragma once
// One HTTP GET: started by StartHttpGet (or an HttpClient), finished by the
// client's once-a-frame poll. Routines wait for it with
// `co_await WaitForDownload(d)`; then error() is absent on success and
// text()/bytes() hold the body. A download that nobody holds any more is
// stopped by the next poll.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/Routine.h"

namespace rifle {

class HttpDownload {
public:
    explicit HttpDownload(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Absent on success. Fixed texts: "unsupported scheme" (an address or a
    // redirect to anything but http or https), "network not reachable",
    // "body larger than N bytes", "HTTP <status>" (a final status outside
    // 200-299); otherwise libcurl's description (time-outs, refused
    // connections, certificate faults...).
    const std::optional<std::string>& error() const { return error_; }
    // The body as received (empty until done, and on error).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // The final HTTP status (0 when no response arrived).
    long status() const { return status_; }

private:
    friend class HttpClient;
    std::string url_;
    std::string body_;
    std::optional<std::string> error_;
    long status_ = 0;
    bool done_ = false;
};

// co_await WaitForDownload(d) in a routine: resumes once d is done.
inline WaitUntil WaitForDownload(std::shared_ptr<const HttpDownload> d) {
    return WaitUntil([d = std::move(d)] { return d->isDone(); });
}

}  // namespace rifle
