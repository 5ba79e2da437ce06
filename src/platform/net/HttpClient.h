#pragma once
// HTTP GETs on libcurl's multi interface. Start() never blocks; Poll() moves
// every transfer on without waiting and finishes the ones that ended. The
// engine's NetSystem owns one client and polls it once a frame; tests and
// tools may own their own.
//
// Only http and https are fetched, redirects included (at most
// maxRedirects, each to http or https only). Certificates and host names are
// verified. Every request is refused at once while the app's reachability
// (Application::InternetReachability) says the network is not there.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpDownload.h"

namespace rifle {

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;                  // the whole transfer, redirects included
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;  // a longer body ends the transfer with an error
    int maxRedirects = 5;
    bool useProxyVariables = true;  // false: http_proxy and the like are ignored (headless runs, tests)
};

class HttpClient {
public:
    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();  // unfinished downloads end with the error "cancelled"
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpLimits& limits() const { return limits_; }
    // Applies to downloads started afterwards.
    void SetLimits(const HttpLimits& limits) { limits_ = limits; }

    // Starts a GET of `url`. A refused request (scheme, reachability) comes
    // back already done with its error.
    std::shared_ptr<HttpDownload> Start(const std::string& url);
    // Moves transfers on without blocking; finishes those that ended and
    // drops those nobody holds any more. Costs nothing with none in flight.
    void Poll();
    std::size_t InFlight() const { return transfers_.size(); }

    // A download that is already over with `error` (for callers that refuse
    // a request themselves).
    static std::shared_ptr<HttpDownload> Failed(const std::string& url, std::string error);

private:
    struct Transfer;
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    void Finish(Transfer& t, int curlCode);
    void Remove(std::size_t index);
    HttpLimits limits_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace rifle
