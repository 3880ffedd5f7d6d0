// The engine assembly's value types are laid out byte for byte as the
// engine's native values, so the engine copies them as bytes: a boxed value
// holds the native bytes 16 bytes in, and every field sits at the native
// member's offset.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/ValueTypes.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/EngineWrapper.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/SphericalHarmonicsL2.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Objects/AABB.h"

namespace
{
// Compares what the script runtime reports about the engine's classes with the native structures.
// The layout table holds native sizes and offsets, and the first test adds the header size to each
// before comparing it with the class's instance size and field offsets. The other tests check the
// order of matrix elements by a raw copy, the base classes of the engine objects, and the classes
// whose first field is a native address. Classes and fields are looked up by name, so a renamed
// one shows up as a failing test and not as a compile error.
constexpr int kHeaderSize = 16;

// The offset counts from the start of the native value; the header is added only when it is
// compared.
struct FieldPlace
{
    const char* name;
    size_t nativeOffset;
};

// The fields may be a selection: the matrix row names six of its sixteen elements and leaves the
// rest to the size check.
struct ValueLayout
{
    const char* className;
    size_t nativeSize;
    std::vector<FieldPlace> fields;
};

// Rows without a native member to point at spell their offsets out in bytes or floats. Plane is
// four floats, so its boxed size is 16 + 16 = 32 and m_Distance sits at 16 + 12 = 28. Matrix names
// give the row, then the column, and columns are stored one after another: m12 is element 2 * 4 +
// 1 = 9. The harmonics hold nine floats for each channel, which puts shg0 at 9, shb0 at 18 and
// shb8 at 26.
const ValueLayout kLayouts[] = {
    {"Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}}},
    {"Vector3", sizeof(Vector3f), {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}}},
    {"Vector4",
     sizeof(Vector4f),
     {{"x", offsetof(Vector4f, x)}, {"y", offsetof(Vector4f, y)}, {"z", offsetof(Vector4f, z)}, {"w", offsetof(Vector4f, w)}}},
    {"Quaternion",
     sizeof(Quaternionf),
     {{"x", offsetof(Quaternionf, x)},
      {"y", offsetof(Quaternionf, y)},
      {"z", offsetof(Quaternionf, z)},
      {"w", offsetof(Quaternionf, w)}}},
    {"Matrix4x4",
     sizeof(Matrix4x4f),
     {{"m00", 0 * sizeof(float)},
      {"m10", 1 * sizeof(float)},
      {"m30", 3 * sizeof(float)},
      {"m01", 4 * sizeof(float)},
      {"m12", 9 * sizeof(float)},
      {"m33", 15 * sizeof(float)}}},
    {"Rect",
     sizeof(Rectf),
     {{"m_XMin", offsetof(Rectf, x)},
      {"m_YMin", offsetof(Rectf, y)},
      {"m_Width", offsetof(Rectf, width)},
      {"m_Height", offsetof(Rectf, height)}}},
    {"Bounds", sizeof(AABB), {{"m_Center", offsetof(AABB, center)}, {"m_Extents", offsetof(AABB, extents)}}},
    {"Color",
     sizeof(ColorRGBAf),
     {{"r", offsetof(ColorRGBAf, r)},
      {"g", offsetof(ColorRGBAf, g)},
      {"b", offsetof(ColorRGBAf, b)},
      {"a", offsetof(ColorRGBAf, a)}}},
    {"Ray", sizeof(Ray), {{"m_Origin", offsetof(Ray, origin)}, {"m_Direction", offsetof(Ray, direction)}}},
    {"Plane", 4 * sizeof(float), {{"m_Normal", 0}, {"m_Distance", 3 * sizeof(float)}}},
    {"SphericalHarmonicsL2",
     sizeof(SphericalHarmonicsL2),
     {{"shr0", 0}, {"shg0", 9 * sizeof(float)}, {"shb0", 18 * sizeof(float)}, {"shb8", 26 * sizeof(float)}}},
    {"BoneWeight", 8 * 4, {{"m_Weight0", 0}, {"m_Weight3", 12}, {"m_BoneIndex0", 16}, {"m_BoneIndex3", 28}}},
    {"Color32",
     sizeof(ColorRGBA32),
     {{"r", offsetof(ColorRGBA32, r)},
      {"g", offsetof(ColorRGBA32, g)},
      {"b", offsetof(ColorRGBA32, b)},
      {"a", offsetof(ColorRGBA32, a)}}},
    {"LayerMask", sizeof(uint32_t), {{"m_Mask", 0}}},
};

// Tries the engine's main namespace first and the rendering one second, so a name present in both
// gives the main one. Returns null when the assembly does not open or neither namespace has the
// class.
ostrac::Class* FindEngineClass(const char* name)
{
    ostrac::Image* engine = ostrac::OpenAssembly(MoxelEngine::kEngineAssemblyFileName);
    if (engine == nullptr)
        return nullptr;
    if (ostrac::Class* klass = engine->FindClass(MoxelEngine::kEngineNamespace, name))
        return klass;
    return engine->FindClass("MoxelEngine.Rendering", name);
}

TEST(EngineValueTypes, AreLaidOutAsTheNativeValues)
{
    for (const ValueLayout& layout : kLayouts)
    {
        SCOPED_TRACE(layout.className);
        ostrac::Class* klass = FindEngineClass(layout.className);
        // Ends the whole test, since the checks below read through the pointer; layouts later in
        // the table are then not checked.
        ASSERT_NE(nullptr, klass);
        EXPECT_TRUE(klass->IsValueType());
        // Sizes in the table are unsigned while the runtime reports signed ones, hence the cast
        // before comparing.
        EXPECT_EQ(static_cast<int32_t>(kHeaderSize + layout.nativeSize), klass->GetInstanceSize());
        for (const FieldPlace& place : layout.fields)
        {
            SCOPED_TRACE(place.name);
            ostrac::Field* field = klass->FindField(place.name);
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(static_cast<int32_t>(kHeaderSize + place.nativeOffset), field->GetOffset());
        }
    }
}

TEST(EngineValueTypes, MatrixElementsAreStoredColumnByColumn)
{
    Matrix4x4f native;
    // Each slot holds its own index, so a swapped row and column cannot go unnoticed: m10 must be
    // 1, and would be 4 if rows were stored first.
    for (int i = 0; i < 16; ++i)
        native.m_Data[i] = static_cast<float>(i);
    MoxelEngine::Matrix4x4 managed;
    static_assert(sizeof(managed) == sizeof(native));
    // An unboxed value has no header, so the bytes are copied from the very start. The assertion
    // above keeps the copy from running past either matrix.
    std::memcpy(&managed, &native, sizeof(native));
    EXPECT_EQ(native.Get(1, 0), managed.m10);
    EXPECT_EQ(native.Get(0, 1), managed.m01);
    EXPECT_EQ(native.Get(2, 3), managed.m23);
}

TEST(EngineObjectClasses, WrapEngineObjectsWithTheInstanceIDAndAddressAfterTheHeader)
{
    ostrac::Class* object = FindEngineClass("Object");
    ASSERT_NE(nullptr, object);
    // The expected offsets are the runtime's own wrapper constants, so the class declaration and
    // those constants have to change together.
    EXPECT_EQ(ostrac::kEngineWrapperInstanceIDOffset, object->FindField("m_InstanceID")->GetOffset());
    EXPECT_EQ(ostrac::kEngineWrapperCachedPtrOffset, object->FindField("m_CachedPtr")->GetOffset());

    struct Derivation
    {
        const char* name;
        const char* base;
    };
    const Derivation kDerivations[] = {
        {"Component", "Object"},        {"Transform", "Component"},      {"RectTransform", "Transform"},
        {"Behaviour", "Component"},     {"MonoBehaviour", "Behaviour"},  {"ScriptableObject", "Object"},
    };
    for (const Derivation& derivation : kDerivations)
    {
        SCOPED_TRACE(derivation.name);
        ostrac::Class* klass = FindEngineClass(derivation.name);
        ASSERT_NE(nullptr, klass);
        // Only the direct parent is compared. The rows chain up, for example RectTransform to
        // Transform to Component to Object.
        EXPECT_EQ(FindEngineClass(derivation.base), klass->GetParent());
    }
}

TEST(EngineWrapperClasses, HoldTheNativeAddressFirst)
{
    for (const char* name : {"AnimationCurve", "Gradient", "RectOffset", "GUIStyle"})
    {
        SCOPED_TRACE(name);
        ostrac::Class* klass = FindEngineClass(name);
        ASSERT_NE(nullptr, klass);
        ASSERT_FALSE(klass->GetFields().empty());
        // The position in the field list counts as well as the offset: a field declared ahead of
        // m_Ptr would break both checks.
        EXPECT_STREQ("m_Ptr", klass->GetFields()[0]->GetName());
        EXPECT_EQ(kHeaderSize, klass->GetFields()[0]->GetOffset());
        EXPECT_NE(nullptr, klass->GetConstructor());
    }
    // Looked up by name with no parameters and among instance methods only, so a static method of
    // that name would not satisfy it.
    EXPECT_NE(nullptr, FindEngineClass("GUIStyle")->FindMethod("InternalOnAfterDeserialize", 0,
                                                               ostrac::kMethodSearchInstanceOnly));
}
}  // namespace
