// Bone weights and layer masks: their equality rules, the bone weight's
// hash, and the mask built from layer names through the engine's lookup
// (a stand-in lookup here).
#include <gtest/gtest.h>

#include <initializer_list>

#include "Managed/Engine/BoneWeight.h"
#include "Managed/Engine/LayerMask.h"
#include "Runtime/InternalCalls/LayerMaskCalls.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using MoxelEngine::BoneWeight;
using MoxelEngine::LayerMask;
using valuetests::Box;
using valuetests::Raised;

// Weights builds the bone weights that the equality and hash tests compare, varying just the first
// weight and index. The mask test registers a lookup of its own and then turns lists of layer
// names into bit masks through it.
BoneWeight Weights(float w0, int32_t index0)
{
    // The braces zero the fields not set below, and the hash test counts on those zeros.
    BoneWeight weight{};
    weight.set_weight0(w0);
    weight.set_boneIndex0(index0);
    weight.set_weight1(0.25f);
    weight.set_boneIndex3(-4);
    return weight;
}

TEST(BoneWeightEquality, ToleratesWeightsButNotIndexes)
{
    // == accepts a weight that is off by 1e-6, while Equals on the next line refuses the same
    // pair. A difference of 0.1 is too much for == as well.
    EXPECT_TRUE(Weights(0.5f, 1) == Weights(0.5f + 1e-6f, 1));
    EXPECT_FALSE(Weights(0.5f + 1e-6f, 1).Equals(Box(Weights(0.5f, 1)).Get()));
    EXPECT_TRUE(Weights(0.5f, 1).Equals(Box(Weights(0.5f, 1)).Get()));
    EXPECT_TRUE(Weights(0.5f, 1) != Weights(0.5f, 2));
    EXPECT_TRUE(Weights(0.5f, 1) != Weights(0.6f, 1));
}

TEST(BoneWeightHash, MixesIndexesAndWeightBitPatterns)
{
    const BoneWeight weight = Weights(1.0f, 3);
    // 0x3F800000 and 0x3E800000 are the bit patterns of 1.0f and 0.25f. The -4 is the fourth
    // index, and the zeros are the fields Weights leaves alone.
    const int32_t expected = 3 ^ (0 << 2) ^ (0 >> 2) ^ (-4 >> 1) ^ (0x3F800000 << 5) ^ (0x3E800000 << 4) ^ (0 >> 4) ^ (0 >> 3);
    EXPECT_EQ(expected, weight.GetHashCode());
}

// The engine's layer names, as a stand-in for its lookup.
int32_t StandInNameToLayer(ostrac::String* name)
{
    if (name == nullptr)
        return -1;
    const ostrac::Utf8String text = ostrac::StringToUtf8(name);
    if (text == "Default")
        return 0;
    if (text == "UI")
        return 5;
    if (text == "Water")
        return 4;
    return -1;
}

ostrac::Array<ostrac::Ref<ostrac::String>> Names(std::initializer_list<const char*> names)
{
    // The array's length is fixed here, so it must match the number of names stored below.
    auto array = ostrac::Array<ostrac::Ref<ostrac::String>>::Create(static_cast<int32_t>(names.size()));
    int32_t i = 0;
    for (const char* name : names)
        array[i++] = ostrac::String::Create(name);
    return array;
}

TEST(LayerMaskGetMask, SetsEachNamedLayersBitExceptLayerZero)
{
    // GetMask finds layers through this call, so it has to be registered before the first mask is
    // built.
    MoxelEngine::Calls::LayerMask::NameToLayer.Register(&StandInNameToLayer);
    EXPECT_EQ((1 << 5) | (1 << 4), LayerMask::GetMask(Names({"UI", "Water"})));
    // "Default" is layer 0 and adds no bit, so the mask is 0 and not 1.
    EXPECT_EQ(0, LayerMask::GetMask(Names({"Default"})));
    // An unknown name is not skipped: the lookup's -1 ends up as bit 31.
    EXPECT_EQ(static_cast<int32_t>(0x80000000u), LayerMask::GetMask(Names({"NoSuchLayer"})));
    EXPECT_EQ("NullReferenceException: ", Raised([] { LayerMask::GetMask(nullptr); }));

    // An int converts to a mask and back: 6 | 1 gives 7.
    LayerMask mask = 6;
    mask.set_value(mask.value() | 1);
    EXPECT_EQ(7, static_cast<int32_t>(mask));
}
}  // namespace
