// Reading the float tracks of a clip (200 curves of 60 keys, the bulk of a
// clip's stored bytes) through the plain read, beside a plain loop that
// fills one flat key array from the same bytes, with memcpy of those bytes
// as the floor. After the table, prints the read's time as a ratio of the
// loop's and of the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/ClipCurvesTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"

namespace
{
constexpr int kCurveCount = 200;
constexpr int kKeyCount = 60;
const char* const kOurs = "BM_PlainReadOfFloatTracks";
const char* const kPeer = "BM_FlatKeyLoop";
const char* const kFloor = "BM_MemcpyFloor";

struct Tracks
{
    static const char* GetTypeString() { return "Tracks"; }
    std::vector<FloatCurve> curves;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curves, "m_FloatCurves");
    }
};

const DynamicArray<uint8_t>& StoredBytes()
{
    static const DynamicArray<uint8_t> bytes = [] {
        Tracks tracks;
        tracks.curves.resize(kCurveCount);
        for (int c = 0; c < kCurveCount; ++c)
        {
            FloatCurve& record = tracks.curves[size_t(c)];
            record.path = "Root/Spine/Arm" + std::to_string(c);
            record.attribute = "m_LocalPosition.x";
            record.classID = 4;
            std::vector<Keyframe> keys;
            for (int k = 0; k < kKeyCount; ++k)
                keys.push_back(Keyframe(float(k) / 30.0f, float(c + k)));
            record.curve.Assign(keys.data(), keys.data() + keys.size());
        }
        DynamicArray<uint8_t> written;
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        transfer.Transfer(tracks, "Base");
        transfer.GetCachedWriter().CompleteWriting();
        return written;
    }();
    return bytes;
}

void BM_PlainReadOfFloatTracks(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = StoredBytes();
    for (auto _ : state)
    {
        Tracks tracks;
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(0, kMemSerializationId);
        transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
        transfer.Transfer(tracks, "Base");
        transfer.GetCachedReader().End();
        benchmark::DoNotOptimize(tracks.curves.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

int32_t ReadInt(const uint8_t*& at)
{
    int32_t value;
    std::memcpy(&value, at, sizeof(value));
    at += sizeof(value);
    return value;
}

// Counted bytes padded to 4.
void SkipString(const uint8_t*& at)
{
    const int32_t length = ReadInt(at);
    at += (size_t(length) + 3) & ~size_t(3);
}

void BM_FlatKeyLoop(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = StoredBytes();
    for (auto _ : state)
    {
        std::vector<Keyframe> keys;
        const uint8_t* at = bytes.data();
        const int32_t curves = ReadInt(at);
        for (int32_t c = 0; c < curves; ++c)
        {
            const int32_t count = ReadInt(at);
            const size_t first = keys.size();
            keys.resize(first + size_t(count));
            std::memcpy(keys.data() + first, at, size_t(count) * sizeof(Keyframe));
            at += size_t(count) * sizeof(Keyframe) + 8;
            SkipString(at);
            SkipString(at);
            at += 4 + 12;
        }
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

void BM_MemcpyFloor(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = StoredBytes();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

BENCHMARK(BM_PlainReadOfFloatTracks);
BENCHMARK(BM_FlatKeyLoop);
BENCHMARK(BM_MemcpyFloor);

void PrintRatios(const RatioReporter& reporter)
{
    const double ours = reporter.Time(kOurs);
    const double peer = reporter.Time(kPeer);
    const double floor = reporter.Time(kFloor);
    if (ours > 0 && peer > 0 && floor > 0)
        std::printf("plain read / flat loop: %.2f; plain read / memcpy floor: %.2f\n", ours / peer, ours / floor);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
