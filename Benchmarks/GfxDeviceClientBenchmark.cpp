// Recording 10,000 world-matrix and draw pairs through the threaded device
// client, its worker replaying them into the null device, beside a plain
// writer that copies the same bytes with memcpy into a ring of the same size
// drained by a thread that only releases them. The floor is the stores into
// the reservations alone, with no ring to wait on. Each iteration ends when
// the reader has taken everything. Prints our time over each peer's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/Thread.h"

namespace
{
constexpr int kPairs = 10000;
// What one pair takes in the stream: the matrix command, and the draw's
// command with its record, one stream and one range.
constexpr uint32_t kMatrixCommandBytes = 4 + 64;
constexpr uint32_t kDrawCommandBytes =
    8 + sizeof(GfxDrawRecord) + sizeof(VertexStreamSource) + sizeof(DrawBuffersRange);

GfxDevice* MakeNullDevice(int) { return LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId); }

void BM_ThreadedClientRecording(benchmark::State& state)
{
    GfxDevice* client = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientThreaded, &MakeNullDevice);
    Matrix4x4f world;
    world.SetIdentity();
    VertexStreamSource stream;
    stream.stride = 32;
    DrawBuffersRange range;
    range.vertexCount = 3;
    const VertexChannelMap channels;
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            world.m_Data[12] = static_cast<float>(i);
            client->SetWorldMatrix(world);
            client->DrawBuffers(nullptr, &stream, 1, &range, 1, nullptr, channels);
        }
        client->FinishRendering();
    }
    LabelDeleteObject(client, kMemGfxDeviceId);
}

// A reader that takes each command's bytes and releases them, nothing more.
struct DrainingReader
{
    CommandStreamBuffer* stream;
    int64_t commands;
};

void* Drain(void* data)
{
    auto* reader = static_cast<DrainingReader*>(data);
    for (int64_t i = 0; i < reader->commands; ++i)
    {
        benchmark::DoNotOptimize(reader->stream->GetReadDataPointer(kMatrixCommandBytes, 4));
        benchmark::DoNotOptimize(reader->stream->GetReadDataPointer(kDrawCommandBytes, 8));
        reader->stream->ReleaseReads();
    }
    return nullptr;
}

void BM_MemcpyRingPeer(benchmark::State& state)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, kGfxMainStreamSize);
    uint8_t source[kDrawCommandBytes] = {};
    for (auto _ : state)
    {
        DrainingReader reader{&stream, kPairs};
        Thread thread;
        thread.Run(&Drain, &reader);
        for (int i = 0; i < kPairs; ++i)
        {
            std::memcpy(stream.GetWriteDataPointer(kMatrixCommandBytes, 4), source, kMatrixCommandBytes);
            stream.SubmitWrites();
            std::memcpy(stream.GetWriteDataPointer(kDrawCommandBytes, 8), source, kDrawCommandBytes);
            stream.SubmitWrites();
        }
        thread.WaitForExit();
    }
}

void BM_ReservationStoresFloor(benchmark::State& state)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(kPairs) * (kMatrixCommandBytes + kDrawCommandBytes));
    uint8_t source[kDrawCommandBytes] = {};
    for (auto _ : state)
    {
        uint8_t* at = buffer.data();
        for (int i = 0; i < kPairs; ++i)
        {
            std::memcpy(at, source, kMatrixCommandBytes);
            at += kMatrixCommandBytes;
            std::memcpy(at, source, kDrawCommandBytes);
            at += kDrawCommandBytes;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ThreadedClientRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyRingPeer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReservationStoresFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"threaded client over the memcpy ring (goal 1.5 at most)", "BM_ThreadedClientRecording", "BM_MemcpyRingPeer"},
         {"threaded client over the stores alone (floor)", "BM_ThreadedClientRecording", "BM_ReservationStoresFloor"}});
}
