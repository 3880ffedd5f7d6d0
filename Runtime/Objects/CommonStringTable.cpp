// The common string block and the 19-bucket set over it, built by the
// start-up pass under the "String" label.
#include "Runtime/Objects/CommonStringTable.h"

#include <cstring>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/DynamicArray.h"
#include "Runtime/Support/StaticInitCleanup.h"

namespace
{
// Every entry ends with "\0"; the literal's own terminator is the empty string.
constexpr char kCommonStrings[] =
    "AABB\0AnimationClip\0AnimationCurve\0AnimationState\0Array\0Base\0BitField\0bitset\0bool\0char\0ColorRGBA\0"
    "Component\0data\0deque\0double\0dynamic_array\0FastPropertyName\0first\0float\0Font\0GameObject\0"
    "Generic Mono\0GradientNEW\0GUID\0GUIStyle\0int\0list\0long long\0map\0Matrix4x4f\0MdFour\0MonoBehaviour\0"
    "MonoScript\0m_ByteSize\0m_Curve\0m_EditorClassIdentifier\0m_EditorHideFlags\0m_Enabled\0m_ExtensionPtr\0"
    "m_GameObject\0m_Index\0m_IsArray\0m_IsStatic\0m_MetaFlag\0m_Name\0m_ObjectHideFlags\0m_PrefabInternal\0"
    "m_PrefabParentObject\0m_Script\0m_StaticEditorFlags\0m_Type\0m_Version\0Object\0pair\0PPtr<Component>\0"
    "PPtr<GameObject>\0PPtr<Material>\0PPtr<MonoBehaviour>\0PPtr<MonoScript>\0PPtr<Object>\0PPtr<Prefab>\0"
    "PPtr<Sprite>\0PPtr<TextAsset>\0PPtr<Texture>\0PPtr<Texture2D>\0PPtr<Transform>\0Prefab\0Quaternionf\0Rectf\0"
    "RectInt\0RectOffset\0second\0set\0short\0size\0SInt16\0SInt32\0SInt64\0SInt8\0staticvector\0string\0TextAsset\0"
    "TextMesh\0Texture\0Texture2D\0Transform\0TypelessData\0UInt16\0UInt32\0UInt64\0UInt8\0unsigned int\0"
    "unsigned long long\0unsigned short\0vector\0Vector2f\0Vector3f\0Vector4f\0m_ScriptingClassIdentifier\0";
// The size counts the literal's own terminator. An edit that changes the length stops the build
// here, but one that keeps it, such as swapping two names, passes and can still move entries to
// other byte offsets.
static_assert(sizeof(kCommonStrings) == kCommonStringTableSize, "the common string block is 1,043 bytes");

constexpr uint32_t kBucketCount = 19;

struct Entry
{
    // The full hash, not the bucket number, so Find can pass over most other texts in a bucket
    // without comparing characters.
    uint32_t hash;
    const char* text;
};

using Bucket = DynamicArray<Entry>;
// Null before the build and after the clean-up, which Find takes to mean that there is no set to
// search.
Bucket* g_Buckets = nullptr;

template <class Visitor>
void ForEachCommonString(Visitor&& visit)
{
    // The step covers the text and its terminator: "AABB" at offset 0 has length 4, so the next
    // entry starts at 5. The empty last entry moves the pointer by 1, exactly to the end.
    for (const char* text = kCommonStrings; text < kCommonStrings + sizeof(kCommonStrings); text += std::strlen(text) + 1)
        visit(text);
}

// Each bucket is sized to its count before it is filled.
void BuildCommonStringSet(void*)
{
    if (g_Buckets != nullptr)
        return;
    // This is raw memory: the buckets are constructed in place below and destroyed by hand in
    // FreeCommonStringSet.
    g_Buckets = static_cast<Bucket*>(LabelAlloc(sizeof(Bucket) * kBucketCount, 16, kMemStringId));
    size_t counts[kBucketCount] = {};
    ForEachCommonString([&](const char* text) { ++counts[CommonStringHash(text) % kBucketCount]; });
    for (uint32_t i = 0; i < kBucketCount; ++i)
    {
        new (&g_Buckets[i]) Bucket(kMemStringId);
        g_Buckets[i].reserve(counts[i]);
    }
    ForEachCommonString([](const char* text) {
        const uint32_t hash = CommonStringHash(text);
        g_Buckets[hash % kBucketCount].push_back(Entry{hash, text});
    });
}

void FreeCommonStringSet(void*)
{
    if (g_Buckets == nullptr)
        return;
    // The buckets own their arrays, so their destructors must run before the block that holds them
    // is released.
    for (uint32_t i = 0; i < kBucketCount; ++i)
        g_Buckets[i].~Bucket();
    LabelFree(g_Buckets, kMemStringId);
    g_Buckets = nullptr;
}

StaticInitCleanupEntry s_CommonStringSetEntry(&BuildCommonStringSet, &FreeCommonStringSet, 0);
} // namespace

const char* GetCommonStringTableBegin() { return kCommonStrings; }

const char* GetCommonStringTableEnd() { return kCommonStrings + sizeof(kCommonStrings); }

const char* GetCommonEmptyString() { return kCommonStrings + sizeof(kCommonStrings) - 1; }

uint32_t CommonStringHash(const char* text)
{
    // For "int" (105, 110, 116) the value goes 105, 105 * 16 + 110 = 1790, 1790 * 16 + 116 =
    // 28756, which falls in bucket 28756 % 19 = 9.
    uint32_t hash = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        // The cast through signed char gives bytes from 0x80 up the same value whether plain char
        // is signed or not.
        hash = (hash << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        // The top four bits are folded into bits 4 to 7 and then cleared, so the hash stays below
        // 2^28 and the next shift loses nothing.
        const uint32_t high = hash & 0xF0000000u;
        hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

const char* CommonStringSet::Find(const char* text)
{
    if (text == nullptr || IsCommonString(text))
        return text;
    if (g_Buckets == nullptr)
        return nullptr;
    const uint32_t hash = CommonStringHash(text);
    for (const Entry& entry : g_Buckets[hash % kBucketCount])
    {
        // Different texts can share a hash, so the character comparison decides.
        if (entry.hash == hash && std::strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}
