// The network state packer over 10,000 network views per pass, each with a
// position, rotation and scale, half of them moved since the last pass:
// packing and unpacking in delta mode (change bits against each view's
// previous state) and in plain mode. The peer is a straight copy of the same
// 40 bytes per view into one buffer, the least any sender does. After the
// table, prints each run's time as a ratio of the copy's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

namespace
{
constexpr int kViewCount = 10000;
// The maximum deltas the network views use.
constexpr float kPositionDelta = 0.00001f;
constexpr float kRotationDelta = 0.0001f;
// How far a moving view goes between passes: well beyond the delta.
constexpr float kStep = 0.25f;

struct TransformState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;

    void Serialize(NetworkStatePacker& packer)
    {
        packer.Serialize(position, kPositionDelta);
        packer.Serialize(rotation, kRotationDelta);
        packer.Serialize(scale, kPositionDelta);
    }
};

std::vector<TransformState> MakeViews()
{
    std::vector<TransformState> views(kViewCount);
    for (int i = 0; i < kViewCount; ++i)
    {
        const float f = static_cast<float>(i);
        views[i] = TransformState{Vector3f(f, f * 0.5f, -f), Quaternionf{0.0f, 0.6f, 0.0f, 0.8f},
                                  Vector3f(1.0f, 1.0f, 1.0f)};
    }
    return views;
}

// The odd views move each pass, back and forth, so every pass has half unchanged.
void MoveHalf(std::vector<TransformState>& views, int pass)
{
    const float step = (pass % 2 == 0) ? kStep : -kStep;
    for (int i = 1; i < kViewCount; i += 2)
        views[i].position.x += step;
}

// One delta pass of every view into the stream; each view's new state
// becomes its previous one.
void PackDelta(std::vector<TransformState>& views, std::vector<std::vector<uint8_t>>& previous,
               std::vector<std::vector<uint8_t>>& next, RakNet::BitStream& stream)
{
    stream.Reset();
    for (int i = 0; i < kViewCount; ++i)
    {
        NetworkStatePacker packer(&stream, previous[i].data(), previous[i].size(), &next[i], false);
        views[i].Serialize(packer);
        previous[i].swap(next[i]);
    }
}

void PackPlain(std::vector<TransformState>& views, RakNet::BitStream& stream)
{
    stream.Reset();
    for (TransformState& view : views)
    {
        NetworkStatePacker packer(&stream, false);
        view.Serialize(packer);
    }
}

struct DeltaSender
{
    std::vector<TransformState> views = MakeViews();
    std::vector<std::vector<uint8_t>> previous = std::vector<std::vector<uint8_t>>(kViewCount);
    std::vector<std::vector<uint8_t>> next = std::vector<std::vector<uint8_t>>(kViewCount);
    RakNet::BitStream stream;
    int pass = 0;

    void Pass()
    {
        MoveHalf(views, pass++);
        PackDelta(views, previous, next, stream);
    }
};

void BM_PackDelta(benchmark::State& state)
{
    DeltaSender sender;
    sender.Pass();  // the first pass sends everything
    for (auto _ : state)
    {
        sender.Pass();
        benchmark::DoNotOptimize(sender.stream.GetData());
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
    state.counters["bytes/pass"] = sender.stream.GetNumberOfBytesUsed();
}

void BM_UnpackDelta(benchmark::State& state)
{
    // The receiver holds the states of the pass before; the stream moves half the views.
    DeltaSender sender;
    sender.Pass();
    const std::vector<std::vector<uint8_t>> received = sender.previous;
    sender.Pass();
    const RakNet::BitStream stream = sender.stream;

    std::vector<TransformState> views(kViewCount);
    std::vector<std::vector<uint8_t>> next(kViewCount);
    RakNet::BitStream reading = stream;
    for (auto _ : state)
    {
        reading.ResetReadPointer();
        for (int i = 0; i < kViewCount; ++i)
        {
            NetworkStatePacker packer(&reading, received[i].data(), received[i].size(), &next[i], true);
            views[i].Serialize(packer);
        }
        benchmark::DoNotOptimize(views.data());
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
    state.counters["bytes/pass"] = stream.GetNumberOfBytesUsed();
}

void BM_PackPlain(benchmark::State& state)
{
    std::vector<TransformState> views = MakeViews();
    RakNet::BitStream stream;
    int pass = 0;
    for (auto _ : state)
    {
        MoveHalf(views, pass++);
        PackPlain(views, stream);
        benchmark::DoNotOptimize(stream.GetData());
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
    state.counters["bytes/pass"] = stream.GetNumberOfBytesUsed();
}

void BM_UnpackPlain(benchmark::State& state)
{
    std::vector<TransformState> sent = MakeViews();
    RakNet::BitStream stream;
    PackPlain(sent, stream);
    std::vector<TransformState> views(kViewCount);
    for (auto _ : state)
    {
        stream.ResetReadPointer();
        for (TransformState& view : views)
        {
            NetworkStatePacker packer(&stream, true);
            view.Serialize(packer);
        }
        benchmark::DoNotOptimize(views.data());
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
    state.counters["bytes/pass"] = stream.GetNumberOfBytesUsed();
}

// The peer: each view's 40 bytes copied as they are into one buffer.
void BM_CopyStates(benchmark::State& state)
{
    std::vector<TransformState> views = MakeViews();
    std::vector<uint8_t> buffer(static_cast<size_t>(kViewCount) * sizeof(TransformState));
    int pass = 0;
    for (auto _ : state)
    {
        MoveHalf(views, pass++);
        uint8_t* out = buffer.data();
        for (const TransformState& view : views)
        {
            std::memcpy(out, &view, sizeof view);
            out += sizeof view;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
    state.counters["bytes/pass"] = static_cast<double>(buffer.size());
}

BENCHMARK(BM_PackDelta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackDelta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyStates)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"delta pack / state copy", "BM_PackDelta", "BM_CopyStates"},
                                  {"delta unpack / state copy", "BM_UnpackDelta", "BM_CopyStates"},
                                  {"plain pack / state copy", "BM_PackPlain", "BM_CopyStates"},
                                  {"plain unpack / state copy", "BM_UnpackPlain", "BM_CopyStates"}});
}
