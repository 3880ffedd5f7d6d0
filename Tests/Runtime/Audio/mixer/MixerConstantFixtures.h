// Mixer constants for the mixer tests: an allocator that counts what it
// hands out and frees, and a small well-formed constant.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <vector>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"

namespace mixertests
{
using namespace audiomixer;

// Hands out heap blocks and records what it freed, so a test sees every
// array freed exactly once.
class CountingAllocator : public kinetra::memory::Allocator
{
public:
    ~CountingAllocator()
    {
        for (void* block : live)
            ::operator delete(block, std::align_val_t(16));
    }
    void* Allocate(uint64_t size, uint64_t) override
    {
        void* block = ::operator new(size_t(size), std::align_val_t(16));
        live.insert(block);
        ++allocated;
        return block;
    }
    void Deallocate(void* pointer) override
    {
        EXPECT_EQ(1u, live.erase(pointer)) << "freed twice or never allocated";
        ::operator delete(pointer, std::align_val_t(16));
        ++freed;
    }
    std::set<void*> live;
    int allocated = 0;
    int freed = 0;
};

template <class T> void Fill(OffsetPtrArray<T>& array, kinetra::memory::Allocator& allocator, std::vector<T> values)
{
    ASSERT_TRUE(array.Resize(allocator, uint32_t(values.size())));
    for (uint32_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
}

inline void FillNames(OffsetPtrArray<char>& buffer, kinetra::memory::Allocator& allocator, const char* names,
                      size_t size)
{
    Fill(buffer, allocator, std::vector<char>(names, names + size));
}

// Master with two children, a send on Effects into a "Duck Volume" on
// Music, a plug-in on Master, two snapshots of four values and one exposed
// parameter.
inline AudioMixerConstant* MakeWellFormed(kinetra::memory::Allocator& allocator)
{
    AudioMixerConstant* constant = CreateAudioMixerConstant(allocator);
    Fill(constant->groups, allocator, {GroupConstant{-1, 0, 1}, GroupConstant{0, 2, 1}, GroupConstant{0, 3, 1, true}});
    Fill(constant->groupGUIDs, allocator, {GUID{{1, 2, 3, 4}}, GUID{{5, 6, 7, 8}}, GUID{{9, 10, 11, 12}}});
    EXPECT_TRUE(constant->effects.Resize(allocator, 3));
    constant->effects[0].type = kEffectDuckVolume;
    constant->effects[0].groupConstantIndex = 1;
    Fill(constant->effects[0].parameterIndices, allocator, {3u});
    constant->effects[1].type = kEffectSend;
    constant->effects[1].groupConstantIndex = 2;
    constant->effects[1].sendTargetEffectIndex = 0;
    constant->effects[1].wetMixLevelIndex = 2;
    constant->effects[2].type = kEffectFirstPlugin + 1;
    constant->effects[2].groupConstantIndex = 0;
    Fill(constant->effectGUIDs, allocator, {GUID{{21}}, GUID{{22}}, GUID{{23}}});
    constant->numSideChainBuffers = 1;
    EXPECT_TRUE(constant->snapshots.Resize(allocator, 2));
    constant->snapshots[0].nameHash = MixerNameHash("Normal");
    Fill(constant->snapshots[0].values, allocator, {0.0f, 1.0f, 0.0f, -6.0f});
    constant->snapshots[1].nameHash = MixerNameHash("Paused");
    Fill(constant->snapshots[1].values, allocator, {-20.0f, 1.0f, -80.0f, -6.0f});
    Fill(constant->snapshots[1].transitionTypes, allocator, {4u});
    Fill(constant->snapshots[1].transitionIndices, allocator, {2u});
    Fill(constant->snapshotGUIDs, allocator, {GUID{{31}}, GUID{{32}}});
    FillNames(constant->groupNameBuffer, allocator, "Master\0Music\0Effects", 21);
    FillNames(constant->snapshotNameBuffer, allocator, "Normal\0Paused", 14);
    FillNames(constant->pluginEffectNameBuffer, allocator, "Echo\0Flange\0Pitch", 18);
    Fill(constant->exposedParameterNames, allocator, {MixerNameHash("MusicVolume")});
    Fill(constant->exposedParameterIndices, allocator, {2u});
    return constant;
}

}  // namespace mixertests
