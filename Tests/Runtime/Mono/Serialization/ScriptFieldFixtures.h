// Script classes of the game assembly that exercise every kind of
// serialized field, and what the field tests do with them.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/String.h"
#include "ScriptFieldStandIns.h"

namespace fieldfixtures
{
using ostrac::Array;
using ostrac::Ref;
using ostrac::String;

enum class FieldSmallEnum : uint8_t
{
    kA = 1,
    kB = 200,
};
enum class FieldShortEnum : int16_t
{
    kA = 1,
};
enum class FieldLongEnum : int64_t
{
    kA = 1,
};

struct FieldInner
{
    int32_t a;
    float b;
};

class FieldHolder : public ostrac::Object
{
public:
    int32_t value = 5;
    Ref<FieldHolder> self;
};

class FieldCycleB;
class FieldCycleA : public ostrac::Object
{
public:
    Ref<FieldCycleB> b;
    fieldstandins::Vector3 deepStruct;
};
class FieldCycleB : public ostrac::Object
{
public:
    Ref<FieldCycleA> a;
    Array<int32_t> deepArray;
};

class AllFields : public standins::MonoBehaviour, public fieldstandins::ISerializationCallbackReceiver
{
public:
    void OnBeforeSerialize() { ++beforeCalls; }
    void OnAfterDeserialize()
    {
        ++afterCalls;
        if (throwInCallback)
            ostrac::Raise<ostrac::InvalidOperationException>("callback failed");
    }

    bool flag = false;
    int8_t tiny = 0;
    uint8_t byte = 0;
    int16_t shortValue = 0;
    uint16_t ushortValue = 0;
    char16_t letter = 0;
    int32_t number = 0;
    uint32_t unsignedNumber = 0;
    int64_t bigNumber = 0;
    uint64_t unsignedBig = 0;
    float ratio = 0;
    double precise = 0;
    Ref<String> text;
    fieldstandins::Vector3 position{};
    fieldstandins::Vector2 uv{};
    fieldstandins::Vector4 tangent{};
    fieldstandins::Rect area{};
    fieldstandins::Quaternion rotation{};
    fieldstandins::Bounds box{};
    fieldstandins::Color color{};
    fieldstandins::Color32 tint{};
    fieldstandins::Matrix4x4 matrix{};
    fieldstandins::LayerMask mask{};
    FieldSmallEnum small = FieldSmallEnum::kA;
    FieldShortEnum refusedShort = FieldShortEnum::kA;
    FieldLongEnum refusedLong = FieldLongEnum::kA;
    Ref<fieldstandins::Texture2D> texture;
    Ref<standins::Transform> transform;
    Array<int32_t> numbers;
    Ref<ostrac::List<float>> values;
    Array<Ref<String>> names;
    FieldInner inner{};
    Ref<FieldHolder> holder;
    Array<FieldInner> inners;
    Array<Ref<FieldHolder>> holders;
    Ref<fieldstandins::GUIStyle> style;
    Array<Ref<fieldstandins::GUIStyle>> styles;
    Ref<fieldstandins::AnimationCurve> curve;
    Ref<fieldstandins::Gradient> gradient;
    Ref<fieldstandins::RectOffset> offset;
    Ref<FieldCycleA> cycle;
    int32_t readOnlyValue = 0;
    int32_t notSerialized = 0;
    int32_t hidden = 0;
    int32_t shown = 0;
    int32_t beforeCalls = 0;
    int32_t afterCalls = 0;
    bool throwInCallback = false;
    static int32_t s_Static;
};

// Only an int array and a float list, for hand-made streams.
class FieldArrays : public standins::MonoBehaviour
{
public:
    Array<int32_t> numbers;
    Ref<ostrac::List<float>> values;
    Array<float> floats;
};

// The same with an array of nested structs first.
class NestedArrays : public standins::MonoBehaviour
{
public:
    Array<FieldInner> numbers;
    Ref<ostrac::List<float>> values;
};

// The fields whose byte-swapped forms the tests write by hand.
class SwappedFields : public standins::MonoBehaviour
{
public:
    bool flag = false;
    int16_t shortValue = 0;
    Ref<String> text;
    fieldstandins::Color32 tint{};
    int32_t number = 0;
    fieldstandins::Matrix4x4 matrix{};
};

class OneStyle : public standins::MonoBehaviour
{
public:
    Ref<fieldstandins::GUIStyle> style;
};

class FieldStyles : public standins::MonoBehaviour
{
public:
    Array<Ref<fieldstandins::GUIStyle>> styles;
};

// A nested struct as an older layout stored it: "a" was called "oldA".
struct StoredInner
{
    int32_t oldA;
    float b;
};

// Older and newer layouts of one script, for the converting read.
class StoredLayout : public standins::MonoBehaviour
{
public:
    int32_t kept = 0;
    int32_t retyped = 0;
    Ref<String> text;
    StoredInner inner{};
    Array<FieldInner> inners;
    Array<Ref<FieldHolder>> holders;
    Array<int16_t> widened;
};
class CurrentLayout : public standins::MonoBehaviour
{
public:
    int32_t kept = 0;
    float retyped = 0;
    int32_t added = 0;
    int32_t text = 0;
    FieldInner inner{};
    Array<FieldInner> inners;
    Array<Ref<FieldHolder>> holders;
    Array<int32_t> widened;
};

// A script whose count and entries were renamed (it stores today's names),
// and the names its data may also be stored under: the former ones, both,
// or neither.
class RenamedFields : public standins::MonoBehaviour
{
public:
    int32_t m_Count = 0;
    Array<FieldInner> m_Entries;
    int32_t m_After = 0;
};
class StoredFormerNames : public standins::MonoBehaviour
{
public:
    int32_t m_Tally = 0;
    Array<FieldInner> entries;
    int32_t m_After = 0;
};
// The former names (the base class's) stored first, so today's cannot win
// by order alone.
class StoredBothNames : public StoredFormerNames
{
public:
    int32_t m_Count = 0;
    Array<FieldInner> m_Entries;
};
class StoredNeitherName : public standins::MonoBehaviour
{
public:
    int32_t m_Other = 0;
    int32_t m_After = 0;
};

// An engine class whose name is longer than any fixed type-name buffer.
class LongNamedTexture : public standins::EngineObject
{
};
inline constexpr const char kLongTextureName[] =
    "TextureWithAVeryLongNameThatGoesOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnAndOnUntilItIsLong";
static_assert(sizeof(kLongTextureName) > 121, "longer than the 120 characters a 128-byte buffer holds");

class LongReference : public standins::MonoBehaviour
{
public:
    Ref<LongNamedTexture> texture;
};

// Engine-object references: transforms, a texture, a style.
class References : public standins::MonoBehaviour
{
public:
    Ref<standins::Transform> transform;
    Array<Ref<standins::Transform>> transforms;
    Ref<fieldstandins::Texture2D> texture;
    int32_t number = 0;
    Ref<fieldstandins::GUIStyle> style;
    Ref<FieldHolder> holder;
};
} // namespace fieldfixtures
