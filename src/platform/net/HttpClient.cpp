/*
 * Runs HTTP GETs side by side on one libcurl multi handle, driven by the caller's polling. Start
 * checks the address and reachability, then queues a transfer; Poll moves the data, which arrives
 * through OnBody, and Finish turns libcurl's result into the download's status, error or body. The
 * client and the caller share each download, while the client alone owns the transfer behind it
 * and its easy handle.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/engine/Application.h"

namespace rifle {

// libcurl keeps raw pointers to this object and its errorText, so it must stay at one address
// while the transfer runs. Holding it by unique_ptr lets the vector grow or erase without moving
// it.
struct HttpClient::Transfer {
    std::shared_ptr<HttpDownload> download;
    CURL* easy = nullptr;
    std::string body;  // moved into the download when it ends well
    std::size_t maxBody = 0;
    bool bodyTooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The scheme of an absolute address, lower case; empty when it has none.
std::string SchemeOf(const std::string& url) {
    std::string scheme;
    CURLU* u = curl_url();
    char* part = nullptr;
    // The flag lets schemes libcurl does not support parse too, so Start can tell an unsupported
    // scheme from a malformed address.
    if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
        scheme = part;
        curl_free(part);
    }
    curl_url_cleanup(u);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string& body = t->body;
    // The limit itself is allowed: with maxBody 10 and 8 bytes held, a piece of 2 fits and a piece
    // of 3 ends the transfer. This also covers bodies whose length was not announced beforehand.
    if (body.size() + n > t->maxBody) {
        t->bodyTooLong = true;
        return 0;  // ends the transfer
    }
    body.append(data, n);
    return n;
}

std::shared_ptr<HttpDownload> HttpClient::Failed(const std::string& url, std::string error) {
    auto d = std::make_shared<HttpDownload>(url);
    d->error_ = std::move(error);
    d->done_ = true;
    return d;
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Downloads still held elsewhere are marked done first, so a routine waiting on one can
    // resume. The easy handles must all be gone before the multi handle is cleaned up.
    while (!transfers_.empty()) {
        Transfer& t = *transfers_.back();
        t.download->error_ = "cancelled";
        t.download->done_ = true;
        Remove(transfers_.size() - 1);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// The result is never null: a refusal is a finished download that does not enter transfers_. An
// accepted one makes no progress until Poll runs.
std::shared_ptr<HttpDownload> HttpClient::Start(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) return Failed(url, "malformed address");
    if (scheme != "http" && scheme != "https") return Failed(url, "unsupported scheme");
    if (Application::InternetReachability() == NetworkReachability::NotReachable)
        return Failed(url, "network not reachable");

    auto t = std::make_unique<Transfer>();
    t->download = std::make_shared<HttpDownload>(url);
    t->maxBody = limits_.maxBodyBytes;
    CURL* e = curl_easy_init();
    if (!e) return Failed(url, "out of memory");
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    if (!limits_.useProxyVariables) curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Transfer does not free its easy handle itself, so this path has to.
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        return Failed(url, "could not start the transfer");
    }
    std::shared_ptr<HttpDownload> d = t->download;
    transfers_.push_back(std::move(t));
    return d;
}

void HttpClient::Poll() {
    if (transfers_.empty()) return;
    CURLM* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (t) Finish(*t, static_cast<int>(msg->data.result));
    }
    // Finished transfers, and those whose download nobody holds any more.
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        const Transfer& t = *transfers_[i];
        // A count of 1 is the Transfer's own reference, so no caller is left to read the result.
        if (t.download->done_ || t.download.use_count() == 1) Remove(i);
    }
}

// The order of the cases matters. A 404 counts as success for libcurl, so the status is tested
// first and gives "HTTP 404". A body cut off by OnBody ends as a general write error, so its flag
// is tested before the catch-all.
void HttpClient::Finish(Transfer& t, int curlCode) {
    HttpDownload& d = *t.download;
    const auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &d.status_);
    if (code == CURLE_OK && (d.status_ < 200 || d.status_ > 299)) {
        d.error_ = "HTTP " + std::to_string(d.status_);
    } else if (t.bodyTooLong || code == CURLE_FILESIZE_EXCEEDED) {
        d.error_ = "body larger than " + std::to_string(t.maxBody) + " bytes";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        d.error_ = "unsupported scheme";
    } else if (code != CURLE_OK) {
        d.error_ = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    }
    // On an error the partial body stays in the Transfer and goes with it.
    if (!d.error_) d.body_ = std::move(t.body);
    d.done_ = true;
}

// The handle leaves the multi handle before it is cleaned up, as libcurl requires. The erase
// destroys the Transfer, so references to it end here.
void HttpClient::Remove(std::size_t index) {
    Transfer& t = *transfers_[index];
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace rifle
