// Reading the float tracks of a clip (200 curves of 60 keys, the bulk of a
// clip's stored bytes) through the plain read, alone and as the whole clip
// holding them, beside a plain loop that fills one flat key array from the
// same track bytes, with memcpy of the bytes as the floor. After the table,
// prints each read's time as a ratio of the loop's and of the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipCurvesTransfer.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"

namespace
{
constexpr int kCurveCount = 200;
constexpr int kKeyCount = 60;
// The reporter finds a row by its name, so these strings have to match the functions registered
// with BENCHMARK below; a renamed function needs its string changed too.
const char* const kOurs = "BM_PlainReadOfFloatTracks";
const char* const kWholeClip = "BM_PlainReadOfWholeClip";
const char* const kPeer = "BM_FlatKeyLoop";
const char* const kFloor = "BM_MemcpyFloor";

// Holds the curves alone, so the transfer code writes and reads them without an object around
// them.
struct Tracks
{
    static const char* GetTypeString() { return "Tracks"; }
    std::vector<FloatCurve> curves;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curves, "m_FloatCurves");
    }
};

// Takes the value by non-const reference because one Transfer function serves both directions.
// CompleteWriting comes after the last transfer and before the return, so that the array handed
// back holds the finished stream.
template <class T> DynamicArray<uint8_t> Write(T& value)
{
    DynamicArray<uint8_t> written;
    MemoryCacheWriter writer(written);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(value, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    return written;
}

// Key k lies at k/30 s with the value c + k, so curve 199 ends at 59/30, about 1.97 s, with 258.
// The paths grow from Arm0 to Arm199, so the padding stored after them varies.
std::vector<FloatCurve> MakeTracks()
{
    std::vector<FloatCurve> curves(kCurveCount);
    for (int c = 0; c < kCurveCount; ++c)
    {
        FloatCurve& record = curves[size_t(c)];
        record.path = "Root/Spine/Arm" + std::to_string(c);
        record.attribute = "m_LocalPosition.x";
        record.classID = 4;
        std::vector<Keyframe> keys;
        for (int k = 0; k < kKeyCount; ++k)
            keys.push_back(Keyframe(float(k) / 30.0f, float(c + k)));
        record.curve.Assign(keys.data(), keys.data() + keys.size());
    }
    return curves;
}

// Written once, on the first call, which the benchmarks make before their timed loops. The track
// read, the flat loop and the memcpy floor share these bytes, so their times compare equal input.
const DynamicArray<uint8_t>& StoredBytes()
{
    static const DynamicArray<uint8_t> bytes = [] {
        Tracks tracks;
        tracks.curves = MakeTracks();
        return Write(tracks);
    }();
    return bytes;
}

// A legacy clip as the builder stores it, holding the same tracks.
const DynamicArray<uint8_t>& StoredClipBytes()
{
    static const DynamicArray<uint8_t> bytes = [] {
        StoredClip clip;
        clip.floatCurves = MakeTracks();
        return Write(clip);
    }();
    return bytes;
}

void BM_PlainReadOfWholeClip(benchmark::State& state)
{
    // Registration has to happen once per process and before ProduceObject makes the first clip.
    // The static's initializer gives both, however often the library calls this function.
    static const bool registered = [] {
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<AnimationClip>();
        Object::RunClassRegistration();
        return true;
    }();
    benchmark::DoNotOptimize(registered);
    const DynamicArray<uint8_t>& bytes = StoredClipBytes();
    for (auto _ : state)
    {
        AnimationClip* clip = ProduceObject<AnimationClip>();
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(0, kMemSerializationId);
        transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
        clip->VirtualTransferRead(transfer);
        transfer.GetCachedReader().End();
        benchmark::DoNotOptimize(clip->GetFloatCurves().data());
        // Making the clip is timed, destroying it isn't. In the track read and the flat loop the
        // vectors die inside the timed iteration, so those rows include freeing them.
        state.PauseTiming();
        DestroySingleObject(clip);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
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
    // A length of 17 moves the cursor on by 20, one of 16 by 16, and an empty string by nothing
    // beyond its count.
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
            // Kept as an index, since resize may move the array and leave an earlier pointer
            // dangling.
            const size_t first = keys.size();
            keys.resize(first + size_t(count));
            // One copy for a whole curve works because a key is stored with the size and layout a
            // Keyframe has in memory; if the two differ, the walk goes astray from here on.
            std::memcpy(keys.data() + first, at, size_t(count) * sizeof(Keyframe));
            at += size_t(count) * sizeof(Keyframe) + 8;
            SkipString(at);
            SkipString(at);
            // The skips have to add up to the rest of a record: 8 bytes after the keys, two padded
            // strings, then these 16. The cursor then stands on the next curve's key count.
            at += 4 + 12;
        }
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

void BM_MemcpyFloor(benchmark::State& state)
{
    const DynamicArray<uint8_t>& bytes = StoredBytes();
    // Allocated before the loop, so this row times the copy without an allocation.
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
BENCHMARK(BM_PlainReadOfWholeClip);
BENCHMARK(BM_FlatKeyLoop);
BENCHMARK(BM_MemcpyFloor);

void PrintRatios(const RatioReporter& reporter)
{
    const double peer = reporter.Time(kPeer);
    const double floor = reporter.Time(kFloor);
    for (const char* row : {kOurs, kWholeClip})
    {
        const double ours = reporter.Time(row);
        // Without three positive times nothing is printed for the row, which also keeps zero out
        // of the divisions.
        if (ours > 0 && peer > 0 && floor > 0)
            std::printf("%s / flat loop: %.2f; / memcpy floor: %.2f\n", row, ours / peer, ours / floor);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
