#pragma once
// The engine's HTTP service: one HttpClient polled at the start of every
// frame (before any routine or Update of that frame looks at a download).
// Headless runs (the driver, tests) ignore proxy variables.
//
//   Routine Fetch::Run() {
//       auto d = StartHttpGet(url);
//       co_await WaitForDownload(d);
//       if (d->error()) Log::Error("WWW error: " + *d->error());
//       else Use(d->text());
//   }

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"

namespace rifle {

class NetSystem : public EngineSystem {
public:
    NetSystem();
    int Order() const override { return -100; }
    void BeginFrame() override { client_.Poll(); }
    HttpClient& client() { return client_; }

private:
    HttpClient client_;
};

// Starts a GET through the running engine's NetSystem. Without one (no
// engine, or the net module not linked) the download comes back done with
// the error "no network service".
std::shared_ptr<HttpDownload> StartHttpGet(const std::string& url);

}  // namespace rifle
