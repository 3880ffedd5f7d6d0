// The records procedural materials, their textures and the worker share:
// input values and descriptions as stored, the handle a packing run makes,
// and the converted image of a texture input.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

class Texture2D;
class Image;

struct SubstanceValue
{
    DECLARE_SERIALIZE(SubstanceValue)
    float scalar[4] = {};
    PPtr<Texture2D> texture;
};

struct SubstanceEnumItem
{
    DECLARE_SERIALIZE(SubstanceEnumItem)
    int32_t value = 0;
    std::string text;
};

struct SubstanceInput
{
    DECLARE_SERIALIZE(SubstanceInput)

    // Input flag bits.
    static constexpr uint32_t kNeverHint = 0x1;
    static constexpr uint32_t kChanged = 0x2;
    static constexpr uint32_t kChangedOnce = 0x4;
    static constexpr uint32_t kApplyNext = 0x8;
    static constexpr uint32_t kClamp = 0x10;
    // `type` values with their own meaning.
    static constexpr int32_t kTypeEnumeration = 7;
    static constexpr int32_t kTypeTexture = 8;
    // The internal (kit) type of image inputs.
    static constexpr int32_t kInternalImage = 5;

    std::string name;
    std::string label;
    std::string group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    // Runtime: the input's UID in the linked data.
    uint32_t linkedIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
    float step;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kApplyNext;
    std::set<uint32_t> alteredTexturesUID;
};

// Components of an internal (kit) type; 0 for types without a value.
int GetSubstanceComponentCount(int32_t internalType);
bool IsSubstanceIntegerType(int32_t internalType);

// Shared by every material packed in one run.
struct SubstanceLinkedHandle
{
    void* linkedData = nullptr;
    SubstanceHandle* handle = nullptr;
    // Materials of different threads let go of it: the worker when an input
    // packs its material again, the main thread when one is destroyed.
    std::atomic<int32_t> referenceCount{0};
    // False when the data belongs to the package (saved for clones).
    bool ownsLinkedData = false;
};

// One per image input of a material.
struct TextureInputSlot
{
    Texture2D* source = nullptr;
    Image* image = nullptr;
    uint8_t* descriptor = nullptr;
    uint8_t* buffer = nullptr;
};

// Inputs that flag 0x20 fixes as constants in the linked data.
inline bool IsSubstanceSizeOrSeedInput(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}
// The largest side of a procedural image.
constexpr int kMaxSubstanceSide = 16384;
// Linked data and linked handles are 32-byte aligned.
constexpr size_t kSubstanceLinkedDataAlignment = 32;

// The budget in bytes of a memory budget level: 0 = 64 MiB, 1 = 128 MiB,
// 2 = 256 MiB, 3 = no limit (0), anything else 1 byte.
uint64_t GetSubstanceMemoryBudget(int level);
