// The once-a-frame HTTP poll: its own cost while downloads wait on a server
// that accepts and never answers, and while one streams a long body from
// 127.0.0.1 (run in Release).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "LocalHttpServer.h"
#include "platform/engine/Application.h"
#include "platform/net/HttpClient.h"

using namespace rifle;

namespace {

// Polls once per iteration and reports the slowest poll too.
void PollLoop(benchmark::State& state, HttpClient& client) {
    double slowest = 0;
    double over = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        client.Poll();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        slowest = std::max(slowest, us);
        over += us > 500 ? 1 : 0;
    }
    state.counters["slowest_us"] = slowest;
    // Polls over 0.5 ms (on a loaded machine mostly the thread being preempted).
    state.counters["over_500us"] = over;
}

HttpLimits BenchLimits() {
    HttpLimits l;
    l.useProxyVariables = false;
    l.totalTimeoutMs = 600000;
    l.maxBodyBytes = std::size_t{1} << 40;
    return l;
}

void BM_PollWaiting(benchmark::State& state) {
    Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    SilentServer silent;
    HttpClient client(BenchLimits());
    std::vector<std::shared_ptr<HttpDownload>> held;
    for (int i = 0; i < state.range(0); ++i) held.push_back(client.Start(silent.Url("/never")));
    for (int i = 0; i < 20; ++i) client.Poll();  // connected, request sent
    PollLoop(state, client);
    state.counters["in_flight"] = static_cast<double>(client.InFlight());
}
BENCHMARK(BM_PollWaiting)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_PollStreaming(benchmark::State& state) {
    Application::OverrideReachability([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    LocalHttpServer http;
    http.server().Get("/endless", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    http.Start();
    HttpClient client(BenchLimits());
    auto d = client.Start(http.Url("/endless"));
    PollLoop(state, client);
    d.reset();
    client.Poll();
}
BENCHMARK(BM_PollStreaming)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
