// Downloading 64 MiB from the loopback server: through WWW with a frame
// loop pumping the connections once per frame, against libcurl's easy
// interface fetching the same page on the calling thread. Counters give the
// throughput and the time the pump adds to a frame (mean and worst).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "Benchmarks/RatioReporter.h"
#include "Platform/URLLoading/URLFetch.h"
#include "Platform/URLLoading/WWWConnection.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Tests/Support/LoopbackHTTPServer.h"

namespace
{
constexpr size_t kDownloadBytes = size_t{64} << 20;

LoopbackHTTPServer& Server()
{
    static LoopbackHTTPServer* s_Server = [] {
        auto* server = new LoopbackHTTPServer();
        server->SetPage("/large", LoopbackHTTPServer::Page(200, "application/octet-stream",
                                                           std::string(kDownloadBytes, 'm')));
        return server;
    }();
    return *s_Server;
}

void BM_WWWWithFrameLoop(benchmark::State& state)
{
    const std::string url = Server().URL("/large");
    double pumpSeconds = 0.0;
    double worstPumpSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        WWW* request = WWW::Create(url.c_str(), nullptr, -1, {});
        while (!request->IsDone())
        {
            const auto start = std::chrono::steady_clock::now();
            WWWConnectionsPerform();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            pumpSeconds += seconds;
            worstPumpSeconds = std::max(worstPumpSeconds, seconds);
            ++frames;
        }
        if (request->GetSize() != kDownloadBytes || request->GetError() != nullptr)
            state.SkipWithError("the download did not complete");
        request->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDownloadBytes));
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["pump_us_mean"] = frames > 0 ? 1e6 * pumpSeconds / static_cast<double>(frames) : 0.0;
    state.counters["pump_us_worst"] = 1e6 * worstPumpSeconds;
}

// The same frame loop without a download, for as long as one download
// takes: the worst frame a loaded machine gives an empty loop, to read the
// download's worst frame against.
void BM_EmptyFrameLoop(benchmark::State& state)
{
    constexpr std::chrono::seconds kLoopSeconds{3};
    double worstSeconds = 0.0;
    for (auto _ : state)
    {
        const auto end = std::chrono::steady_clock::now() + kLoopSeconds;
        auto last = std::chrono::steady_clock::now();
        while (last < end)
        {
            const auto now = std::chrono::steady_clock::now();
            worstSeconds = std::max(worstSeconds, std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    state.counters["frame_us_worst"] = 1e6 * worstSeconds;
}

void BM_CurlAlone(benchmark::State& state)
{
    URLRequest request;
    request.url = Server().URL("/large");
    for (auto _ : state)
    {
        const URLFetchResult result = FetchURL(request);
        if (result.data.size() != kDownloadBytes)
            state.SkipWithError("the download did not complete");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDownloadBytes));
}

BENCHMARK(BM_WWWWithFrameLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_EmptyFrameLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CurlAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"WWW with a frame loop / curl alone", "BM_WWWWithFrameLoop/min_time:2.000/real_time",
                                   "BM_CurlAlone/min_time:2.000/real_time"}});
}
