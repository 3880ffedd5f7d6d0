// Fuzz target: a clip constant read from the bytes by the clip's reader,
// then sampled as the animator samples it: forward, backward, twice at one
// time and at times that are not finite, whole and curve by curve, with
// the curve count the selector picks (the clip's own or a reduced one),
// once with the key stream as read and once as the load check leaves it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
void SampleEverywhere(const kinetra::Clip& clip, uint32_t total)
{
    kinetra::memory::KinetraAllocator allocator(kMemAnimationId);
    kinetra::ClipSampleState* state = kinetra::CreateClipSampleState(clip, total, allocator);
    kinetra::ClipValueBuffer* buffer =
        kinetra::CreateClipValueBuffer(kinetra::GetSampledValueCount(clip, total), allocator);
    FuzzCheck(state != nullptr && buffer != nullptr);
    const float times[] = {0.0f,
                           0.25f,
                           0.25f,
                           1.0f,
                           0.5f,
                           -1.0f,
                           1e30f,
                           -1e30f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           2.0f};
    for (float time : times)
    {
        kinetra::EvaluateClip(clip, time, *state, *buffer);
        for (uint32_t i = 0; i < buffer->capacity; ++i)
            (void)buffer->values[i];
    }
    const uint32_t curves = kinetra::GetSampledValueCount(clip, total);
    for (uint32_t index = 0; index < curves + 3 && index < 4096; ++index)
        (void)kinetra::EvaluateClipCurve(clip, 0.75f, *state, index);
    kinetra::DestroyClipSampleState(state, allocator);
    kinetra::DestroyClipValueBuffer(buffer, allocator);
}
}  // namespace

void FuzzSetUp() { StartRuntime(); }

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(input.bytes, input.bytes + input.size);
    kinetra::memory::ChainedAllocator arena(4096);
    kinetra::ClipMuscleConstant* constant = NewInArena<kinetra::ClipMuscleConstant>(arena);
    FuzzCheck(constant != nullptr);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.SetAllocator(&arena);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(*constant, "Base");
    transfer.GetCachedReader().End();
    kinetra::Clip* clip = constant->m_Clip.Get();
    if (clip == nullptr)
        return;
    // Streamed and dense counts come from the bytes; a sampling state holds
    // one cache entry per streamed curve, so the count is kept to what an
    // input could describe.
    if (clip->m_StreamedClip.curveCount > (1u << 16) || clip->m_DenseClip.m_CurveCount > (1u << 16))
        return;
    const uint32_t full = kinetra::GetClipCurveCount(*constant);
    const uint32_t total = (input.selector & 1) != 0 ? full : full / (1u + (input.selector >> 1));
    SampleEverywhere(*clip, total);
    if (!kinetra::CheckStreamedClip(clip->m_StreamedClip).empty())
    {
        clip->m_StreamedClip.data.count = 0;
        clip->m_StreamedClip.data.data = nullptr;
    }
    SampleEverywhere(*clip, total);
}
