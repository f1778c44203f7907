// Web and cache costs on the main thread: handing back a burst of requests at a frame boundary, reading
// a promoted-apps sized cache record, parsing HTTP dates.
#include <benchmark/benchmark.h>

#include "engine/net/HttpDate.h"
#include "engine/net/NetSubsystem.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Times three costs, each in its own bench: a burst of requests and the frame after it, unpacking
// and reading an archived record, and parsing one date. The requests are built, sent and destroyed
// inside the timed loop, so that work counts too; the archive is built once, outside it.
void BM_HandBack200OfflineRequests(benchmark::State& state) {
    engine::testing::Harness h;
    NetSubsystem::current()->setOffline(true);
    for (auto _ : state) {
        std::vector<WebRequest> requests;
        // Room for all 200 up front keeps push_back from moving requests already sent.
        requests.reserve(200);
        for (int i = 0; i < 200; ++i) {
            requests.push_back(WebRequest::get("http://127.0.0.1/icon" + std::to_string(i)));
            requests.back().send();
        }
        h.runFrames(1);
        benchmark::DoNotOptimize(requests.back().isDone());
    }
}
BENCHMARK(BM_HandBack200OfflineRequests);

void BM_ReadCacheOf100Apps(benchmark::State& state) {
    BinaryWriter w;
    // The layout is one int32, the record count, then five fields per record; the reads below must
    // keep this order and these types.
    w.writeInt32(22);
    w.writeUInt32(100);
    for (int i = 0; i < 100; ++i) {
        w.writeInt32(i);
        w.writeString("Promoted app number " + std::to_string(i));
        w.writeString("com.example.app" + std::to_string(i));
        w.writeString("http://127.0.0.1/icons/" + std::to_string(i) + ".png");
        w.writeInt32(i % 7);
    }
    auto bytes = BinaryArchive::wrap("APPS", w.bytes());
    for (auto _ : state) {
        auto payload = BinaryArchive::unwrap("APPS", bytes);
        BinaryReader r(*payload);
        int32_t day, id, pr;
        uint32_t n;
        std::string a, b, c;
        r.readInt32(day);
        r.readUInt32(n);
        // A failed read skips the rest of that record's fields, but the loop still runs n times.
        for (uint32_t i = 0; i < n; ++i)
            r.readInt32(id) && r.readString(a) && r.readString(b) && r.readString(c) && r.readInt32(pr);
        benchmark::DoNotOptimize(r.atEnd());
    }
    // Counts the wrapped size, which is what unwrap is given, not the payload alone.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadCacheOf100Apps);

void BM_ParseHttpDate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(HttpDate::parse("Tue, 22 Dec 2026 20:38:04 GMT"));
}
BENCHMARK(BM_ParseHttpDate);

}  // namespace

BENCHMARK_MAIN();
