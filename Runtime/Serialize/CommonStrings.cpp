// The common string table and its lookup: the entries are hashed with the
// ELF hash into 19 buckets, here once at compile time.
#include "Runtime/Serialize/CommonStrings.h"

#include <array>
#include <cstring>
#include <string>

namespace
{
constexpr char kTable[] =
    "AABB\0" "AnimationClip\0" "AnimationCurve\0" "AnimationState\0" "Array\0" "Base\0" "BitField\0" "bitset\0"
    "bool\0" "char\0" "ColorRGBA\0" "Component\0" "data\0" "deque\0" "double\0" "dynamic_array\0"
    "FastPropertyName\0" "first\0" "float\0" "Font\0" "GameObject\0" "Generic Mono\0" "GradientNEW\0" "GUID\0"
    "GUIStyle\0" "int\0" "list\0" "long long\0" "map\0" "Matrix4x4f\0" "MdFour\0" "MonoBehaviour\0" "MonoScript\0"
    "m_ByteSize\0" "m_Curve\0" "m_EditorClassIdentifier\0" "m_EditorHideFlags\0" "m_Enabled\0" "m_ExtensionPtr\0"
    "m_GameObject\0" "m_Index\0" "m_IsArray\0" "m_IsStatic\0" "m_MetaFlag\0" "m_Name\0" "m_ObjectHideFlags\0"
    "m_PrefabInternal\0" "m_PrefabParentObject\0" "m_Script\0" "m_StaticEditorFlags\0" "m_Type\0" "m_Version\0"
    "Object\0" "pair\0" "PPtr<Component>\0" "PPtr<GameObject>\0" "PPtr<Material>\0" "PPtr<MonoBehaviour>\0"
    "PPtr<MonoScript>\0" "PPtr<Object>\0" "PPtr<Prefab>\0" "PPtr<Sprite>\0" "PPtr<TextAsset>\0" "PPtr<Texture>\0"
    "PPtr<Texture2D>\0" "PPtr<Transform>\0" "Prefab\0" "Quaternionf\0" "Rectf\0" "RectInt\0" "RectOffset\0"
    "second\0" "set\0" "short\0" "size\0" "SInt16\0" "SInt32\0" "SInt64\0" "SInt8\0" "staticvector\0" "string\0"
    "TextAsset\0" "TextMesh\0" "Texture\0" "Texture2D\0" "Transform\0" "TypelessData\0" "UInt16\0" "UInt32\0"
    "UInt64\0" "UInt8\0" "unsigned int\0" "unsigned long long\0" "unsigned short\0" "vector\0" "Vector2f\0"
    "Vector3f\0" "Vector4f\0" "m_ScriptingClassIdentifier"    ;
static_assert(sizeof(kTable) == kCommonStringTableSize, "the common string table is 1,042 bytes");

constexpr size_t kEntryCount = 99;
constexpr uint32_t kBucketCount = 19;

// Bytes are taken as signed values.
constexpr uint32_t ElfHash(const char* text)
{
    uint32_t hash = 0;
    for (; *text != 0; ++text)
    {
        hash = (hash << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
        const uint32_t high = hash & 0xF0000000u;
        if (high != 0)
            hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

struct Entry
{
    uint32_t hash;
    uint32_t offset;
};

struct Buckets
{
    std::array<Entry, kEntryCount> entries{};
    std::array<uint32_t, kBucketCount + 1> starts{};
};

// Entries grouped by bucket, in table order within a bucket.
constexpr Buckets BuildBuckets()
{
    std::array<Entry, kEntryCount> all{};
    size_t count = 0;
    for (size_t offset = 0; offset < sizeof(kTable); offset += std::char_traits<char>::length(kTable + offset) + 1)
        all[count++] = Entry{ElfHash(kTable + offset), static_cast<uint32_t>(offset)};

    Buckets buckets;
    size_t next = 0;
    for (uint32_t bucket = 0; bucket < kBucketCount; ++bucket)
    {
        buckets.starts[bucket] = static_cast<uint32_t>(next);
        for (const Entry& entry : all)
        {
            if (entry.hash % kBucketCount == bucket)
                buckets.entries[next++] = entry;
        }
    }
    buckets.starts[kBucketCount] = static_cast<uint32_t>(next);
    return buckets;
}

constexpr Buckets kBuckets = BuildBuckets();
static_assert(kBuckets.starts[kBucketCount] == kEntryCount, "every common string is in a bucket");
}

const char* GetCommonStringTable()
{
    return kTable;
}

const char* FindCommonString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    if (text >= kTable && text < kTable + sizeof(kTable))
        return text;
    const uint32_t hash = ElfHash(text);
    const uint32_t bucket = hash % kBucketCount;
    for (uint32_t i = kBuckets.starts[bucket]; i < kBuckets.starts[bucket + 1]; ++i)
    {
        const Entry& entry = kBuckets.entries[i];
        if (entry.hash == hash && std::strcmp(kTable + entry.offset, text) == 0)
            return kTable + entry.offset;
    }
    return nullptr;
}
