// The HTTP client against real servers on 127.0.0.1: bodies, the refused
// schemes (also behind a redirect), status errors, the body cap, the
// time-outs, certificates, proxies, reachability and abandoned downloads.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "LocalHttpServer.h"
#include "platform/engine/Application.h"
#include "platform/net/HttpClient.h"

using namespace rifle;
using Clock = std::chrono::steady_clock;

namespace {

// Each test gets its own local server with a fixed set of routes and a client that makes progress
// when it is polled. Start returns a handle, Await polls until that handle is done, and the test
// then reads the status, body or error from it. Tests that need other limits build a second client
// from TestLimits, and those that need a peer which never answers use a SilentServer. Reachability
// is overridden for the whole process, so it is set before and cleared after each test.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client refuses to start when the network is reported as not reachable, so a fixed
        // answer keeps the tests independent of the machine's own connection.
        Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
        auto& s = http_.server();
        s.Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& r) {
            // The length is given because the body has a zero byte at index 4; built from the bare
            // literal, the string would end after its first 4 bytes.
            r.set_content(std::string("\x89PNG\0\r\n\xff", 8), "image/png");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        s.Get("/to-text", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/text"); });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        s.Get("/endless", [](const httplib::Request&, httplib::Response& r) {
            // The provider never marks the body as finished, so the response goes on until a write
            // fails because the client has hung up.
            r.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // This body is sent with its length of 2048 in the header, while /endless is chunked and
        // announces none, so the two routes reach the body cap in different ways.
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(2048, 'y'), "text/plain");
        });
        http_.Start();
    }
    void TearDown() override { Application::OverrideReachability({}); }

    // Polls like the engine's frames do (one poll, then a 1 ms frame) until done.
    static void Await(HttpClient& client, const HttpDownload& d, double limitSeconds = 10) {
        // The limit turns a transfer that never finishes into a failed test instead of a hang.
        const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!d.isDone() && Clock::now() < end) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper and not the test that called it, so callers
        // still assert that an error exists before they dereference it.
        ASSERT_TRUE(d.isDone()) << d.url();
    }

    static HttpLimits TestLimits() {
        HttpLimits l;
        // A proxy set in the environment of the machine could otherwise catch the requests meant
        // for the local server.
        l.useProxyVariables = false;
        return l;
    }

    // Declared before client_, so it is destroyed after it: the server object outlives the client
    // that talks to it.
    LocalHttpServer http_;
    HttpClient client_{TestLimits()};
};

}  // namespace

TEST_F(HttpClientTest, TextAndBytesAreTheBodyAsReceived) {
    // All three transfers are started before the first poll and share one client, so awaiting the
    // first also moves the others on and the later awaits may return at once.
    auto text = client_.Start(http_.Url("/text"));
    auto bytes = client_.Start(http_.Url("/bytes"));
    auto redirected = client_.Start(http_.Url("/to-text"));
    EXPECT_FALSE(text->isDone());
    Await(client_, *text);
    Await(client_, *bytes);
    Await(client_, *redirected);
    EXPECT_FALSE(text->error());
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->status(), 200);
    // The size is asserted first because the lines below index up to 7; index 4 is the embedded
    // zero byte and index 7 the last one.
    ASSERT_EQ(bytes->bytes().size(), 8u);
    EXPECT_EQ(bytes->bytes()[0], 0x89);
    EXPECT_EQ(bytes->bytes()[4], 0x00);
    EXPECT_EQ(bytes->bytes()[7], 0xff);
    EXPECT_FALSE(redirected->error());
    EXPECT_EQ(redirected->text(), "hello");
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, FailuresEndWithAnErrorAndNoBody) {
    HttpLimits small = TestLimits();
    // The cap lies below the 2048 bytes of /big, and small enough that the first 64 KiB chunk of
    // /endless already exceeds it.
    small.maxBodyBytes = 1024;
    HttpClient capped(small);
    struct Case {
        std::string url;
        std::string error;   // exact, or "" for any
        // False where the address is refused before anything is sent. It is true for /to-file,
        // because the first hop is served normally and only the redirect's target is refused.
        bool reachesServer;
    } cases[] = {
        {"file:///etc/passwd", "unsupported scheme", false},
        {"FTP://127.0.0.1/x", "unsupported scheme", false},
        {"gopher://127.0.0.1/", "unsupported scheme", false},
        {"not an address", "malformed address", false},
        {http_.Url("/to-file"), "unsupported scheme", true},
        {http_.Url("/missing"), "HTTP 404", true},
        {http_.Url("/loop"), "", true},
        {http_.Url("/endless"), "body larger than 1024 bytes", true},
        {http_.Url("/big"), "body larger than 1024 bytes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The server's counter runs on across the whole table, so each case compares it with the
        // value just before its own start.
        const int before = http_.requests();
        auto d = capped.Start(c.url);
        Await(capped, *d);
        ASSERT_TRUE(d->error());
        if (!c.error.empty()) {
            EXPECT_EQ(*d->error(), c.error);
        }
        EXPECT_TRUE(d->text().empty());
        EXPECT_EQ(http_.requests() > before, c.reachesServer);
    }
}

TEST_F(HttpClientTest, ANetworkThatIsNotThereRefusesAtOnce) {
    Application::OverrideReachability([] { return NetworkReachability::NotReachable; });
    auto d = client_.Start(http_.Url("/text"));
    // No poll comes before this check: the handle returned by Start is already done.
    ASSERT_TRUE(d->isDone());
    EXPECT_EQ(d->error(), "network not reachable");
    EXPECT_EQ(http_.requests(), 0);
}

// A server that accepts and never answers is ended by the total time-out,
// whatever the polls do meanwhile.
TEST_F(HttpClientTest, ASilentServerIsEndedByTheTimeOut) {
    SilentServer silent;
    HttpLimits l = TestLimits();
    l.totalTimeoutMs = 300;
    HttpClient client(l);
    const auto start = Clock::now();
    auto d = client.Start(silent.Url("/never"));
    // The 5 s allowed here are far longer than the client's own 300 ms, so a finished download was
    // ended by the client's limit and not by the helper giving up.
    Await(client, *d, 5);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(d->error());
    EXPECT_NE(d->error()->find("timed out"), std::string::npos) << *d->error();
    // The lower bound shows that the client really waited, with 10 ms of tolerance under the 300
    // ms limit; the upper one leaves room for a busy machine.
    EXPECT_GE(took, 0.29);
    EXPECT_LT(took, 3.0);
}

// Nobody holds the download any more: the next poll drops the transfer.
TEST_F(HttpClientTest, AnAbandonedDownloadIsStopped) {
    SilentServer silent;
    // The returned handle is a temporary that dies at the end of this statement, yet the transfer
    // still counts as in flight until the next poll notices.
    client_.Start(silent.Url("/never"));
    EXPECT_EQ(client_.InFlight(), 1u);
    client_.Poll();
    EXPECT_EQ(client_.InFlight(), 0u);
    {
        // While this handle is in scope a poll must keep the transfer; leaving the block releases
        // it.
        auto held = client_.Start(silent.Url("/never"));
        client_.Poll();
        EXPECT_EQ(client_.InFlight(), 1u);
    }
    client_.Poll();
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, ProxyVariablesAreIgnoredWhenAsked) {
    // Stands in as a proxy that never answers, so a request sent through it can only fail. The
    // variable belongs to the whole process and is removed again before the results are checked.
    SilentServer proxy;
    ::setenv("http_proxy", proxy.Url("").c_str(), 1);
    HttpLimits l = TestLimits();
    // The transfer through the proxy ends only by this limit, so it also sets how long the test
    // takes.
    l.totalTimeoutMs = 1500;
    HttpClient direct(l);
    l.useProxyVariables = true;
    HttpClient viaProxy(l);
    auto a = direct.Start(http_.Url("/text"));
    auto b = viaProxy.Start(http_.Url("/text"));
    Await(direct, *a);
    Await(viaProxy, *b);
    ::unsetenv("http_proxy");
    EXPECT_EQ(a->text(), "hello");
    EXPECT_TRUE(b->error());  // went to the silent proxy
}

// A self-signed certificate is refused: the peer is verified.
TEST_F(HttpClientTest, AnUntrustedCertificateIsRefused) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, so the dates give the client no reason to refuse the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name and the signature is made with the certificate's own
    // key, which is what makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    auto ssl = std::make_unique<httplib::SSLServer>(cert, key);
    ASSERT_TRUE(ssl->is_valid());
    LocalHttpServer tls(std::move(ssl));
    tls.server().Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("secret", "text/plain"); });
    tls.Start();
    auto d = client_.Start(tls.Url("/text", "https"));
    Await(client_, *d);
    tls.Stop();
    // Freed once the server has stopped, and ahead of the assertion below, which could leave the
    // test early.
    X509_free(cert);
    EVP_PKEY_free(key);
    ASSERT_TRUE(d->error());
    EXPECT_NE(d->error()->find("certificate"), std::string::npos) << *d->error();
    // The handshake fails before an HTTP request is sent, so the handler is never reached.
    EXPECT_EQ(tls.requests(), 0);
}
