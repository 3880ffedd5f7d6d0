// The network state packer over 10,000 network views per pass, each with a
// position, rotation and scale, half of them moved since the last pass:
// packing and unpacking in delta mode (change bits against each view's
// previous state) and in plain mode. The delta pack takes each view's state
// in one call through its layout, and again one value at a time. The peer is
// a straight copy of the same 40 bytes per view into one buffer, the least
// any sender does. The delta pack's floor is the same pass written out by
// hand for this one layout: the ten comparisons, the change bits and changed
// values gathered in a register, and each view's new state stored whole into
// its own buffer. After the table, prints each run's time as a ratio of the
// copy's.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkStateLayout.h"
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

// The same values in the same order, as one layout.
const NetworkStateLayout& TransformLayout()
{
    static const NetworkStateLayout layout = NetworkStateLayout()
                                                 .AddVector3(offsetof(TransformState, position), kPositionDelta)
                                                 .AddQuaternion(offsetof(TransformState, rotation), kRotationDelta)
                                                 .AddVector3(offsetof(TransformState, scale), kPositionDelta);
    return layout;
}

// How a pass hands a view's state to the packer.
enum class ViewSerialization
{
    ByLayout,
    ValueByValue,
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
               std::vector<std::vector<uint8_t>>& next, RakNet::BitStream& stream, ViewSerialization serialization)
{
    stream.Reset();
    const NetworkStateLayout& layout = TransformLayout();
    for (int i = 0; i < kViewCount; ++i)
    {
        NetworkStatePacker packer(&stream, previous[i].data(), previous[i].size(), &next[i], false);
        if (serialization == ViewSerialization::ByLayout)
            packer.Serialize(layout, views[i]);
        else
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
    ViewSerialization serialization = ViewSerialization::ByLayout;
    int pass = 0;

    void Pass()
    {
        MoveHalf(views, pass++);
        PackDelta(views, previous, next, stream, serialization);
    }
};

void BM_PackDelta(benchmark::State& state, ViewSerialization serialization)
{
    DeltaSender sender;
    sender.serialization = serialization;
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

constexpr int kFloatsPerView = 10;
// A change bit and a whole float for each of a view's values.
constexpr size_t kMostBytesPerView = (kFloatsPerView * 33 + 7) / 8;

void BM_PackDeltaFloor(benchmark::State& state)
{
    std::vector<TransformState> views = MakeViews();
    std::vector<std::vector<uint8_t>> previous(kViewCount, std::vector<uint8_t>(sizeof(TransformState)));
    std::vector<std::vector<uint8_t>> next = previous;
    std::vector<uint8_t> bytes(kViewCount * kMostBytesPerView);
    size_t bytesUsed = 0;
    const float deltas[kFloatsPerView] = {kPositionDelta, kPositionDelta, kPositionDelta, kRotationDelta,
                                          kRotationDelta, kRotationDelta, kRotationDelta, kPositionDelta,
                                          kPositionDelta, kPositionDelta};
    int pass = 0;
    const auto packPass = [&] {
        MoveHalf(views, pass++);
        // The bits not yet stored, most significant first, as the stream packs them.
        uint64_t pending = 0;
        uint32_t pendingBits = 0;
        uint8_t* out = bytes.data();
        const auto put = [&](uint64_t bits, uint32_t count) {
            pending = pending << count | bits;
            pendingBits += count;
            if (pendingBits >= 32)
            {
                pendingBits -= 32;
                const uint32_t word = static_cast<uint32_t>(pending >> pendingBits);
                const uint8_t wordBytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                                              static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
                std::memcpy(out, wordBytes, sizeof wordBytes);
                out += sizeof wordBytes;
            }
        };
        for (int i = 0; i < kViewCount; ++i)
        {
            float current[kFloatsPerView];
            static_assert(sizeof current == sizeof(TransformState));
            std::memcpy(current, &views[i], sizeof current);
            float before[kFloatsPerView];
            std::memcpy(before, previous[i].data(), sizeof before);
            float after[kFloatsPerView];
            for (int k = 0; k < kFloatsPerView; ++k)
            {
                if (std::fabs(current[k] - before[k]) <= deltas[k])
                {
                    put(0, 1);
                    after[k] = before[k];
                }
                else
                {
                    put(uint64_t{1} << 32 | std::bit_cast<uint32_t>(current[k]), 33);
                    after[k] = current[k];
                }
            }
            std::memcpy(next[i].data(), after, sizeof after);
            previous[i].swap(next[i]);
        }
        for (; pendingBits > 0; pendingBits = pendingBits > 8 ? pendingBits - 8 : 0)
            *out++ =
                static_cast<uint8_t>(pendingBits >= 8 ? pending >> (pendingBits - 8) : pending << (8 - pendingBits));
        bytesUsed = static_cast<size_t>(out - bytes.data());
    };
    packPass();  // the first pass sends everything
    for (auto _ : state)
    {
        packPass();
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kViewCount);
    state.counters["bytes/pass"] = static_cast<double>(bytesUsed);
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

BENCHMARK_CAPTURE(BM_PackDelta, ByLayout, ViewSerialization::ByLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PackDelta, ValueByValue, ViewSerialization::ValueByValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackDeltaFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackDelta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnpackPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyStates)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"delta pack / state copy", "BM_PackDelta/ByLayout", "BM_CopyStates"},
         {"delta pack floor / state copy", "BM_PackDeltaFloor", "BM_CopyStates"},
         {"delta pack / its floor", "BM_PackDelta/ByLayout", "BM_PackDeltaFloor"},
         {"delta pack value by value / state copy", "BM_PackDelta/ValueByValue", "BM_CopyStates"},
         {"delta pack value by value / its floor", "BM_PackDelta/ValueByValue", "BM_PackDeltaFloor"},
         {"delta unpack / state copy", "BM_UnpackDelta", "BM_CopyStates"},
         {"plain pack / state copy", "BM_PackPlain", "BM_CopyStates"},
         {"plain unpack / state copy", "BM_UnpackPlain", "BM_CopyStates"}});
}
