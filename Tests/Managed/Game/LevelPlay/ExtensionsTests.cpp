// The one-coordinate setters on the real engine: each replaces exactly the
// component it names, of the value it names (world or local), and leaves
// the rest as it was; a missing receiver is logged and changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Managed/Game/Extensions.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

using bookstore::Extensions;
using ScriptGUITexture = MoxelEngine::GUITexture;
using MoxelEngine::Quaternion;
using MoxelEngine::Rect;
using ScriptTransform = MoxelEngine::Transform;
using MoxelEngine::Vector3;
using ostrac::Ref;

namespace
{
// Writes out all three components for the failure message, so a setter that hit the wrong one can
// be recognised from the output.
std::string Show(const Vector3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

class ExtensionSetters : public BindingTest
{
protected:
    // A child under a parent that is moved, turned a quarter round y and
    // doubled, so that every world value differs from its local one.
    Ref<ScriptTransform> PlacedChild()
    {
        // Worked through for the child's position: local (1, 2, 3) doubled is (2, 4, 6), the
        // quarter turn about y makes it (6, 4, -2), and the parent's offset gives (16, 4, -2).
        const Ref<ScriptTransform> parent = Create("Parent")->transform();
        parent->set_position(Vector3(10, 0, 0));
        parent->set_rotation(Quaternion::Euler(0, 90, 0));
        parent->set_localScale(Vector3(2, 2, 2));
        const Ref<ScriptTransform> child = Create("Child")->transform();
        // Passing false keeps the child's local values instead of its world placement when the
        // parent is set.
        child->SetParent(parent.Get(), false);
        child->set_localPosition(Vector3(1, 2, 3));
        child->set_localEulerAngles(Vector3(10, 20, 0));
        child->set_localScale(Vector3(1, 2, 3));
        return child;
    }

    // True if a report begins with the given text. rfind with position 0 tries only the start of
    // the string, so details after the expected words do not matter.
    bool Reported(const std::string& start) const
    {
        for (const std::string& report : Reports())
            if (report.rfind(start, 0) == 0)
                return true;
        return false;
    }
};

// Names the property a setter is meant to change, so that one table can cover world and local
// values alike.
enum class Read
{
    Position,
    LocalPosition,
    Angles,
    LocalAngles,
    LocalScale,
};

Vector3 ReadBack(const Ref<ScriptTransform>& t, Read read)
{
    switch (read)
    {
        case Read::Position:
            return t->position();
        case Read::LocalPosition:
            return t->localPosition();
        case Read::Angles:
            return t->eulerAngles();
        case Read::LocalAngles:
            return t->localEulerAngles();
        case Read::LocalScale:
            return t->localScale();
    }
    // Each enumerator returns above; this serves only a value outside the enumeration, which the
    // language allows.
    return Vector3();
}

// Compares rotations, not numbers, because different angles can describe the same turn: (5, 110,
// 0) equals (175, 290, 180). A quaternion and its negative are also the same rotation, hence the
// absolute value of the dot product, which is 1 for equal turns.
bool SameAngles(const Vector3& a, const Vector3& b)
{
    return std::fabs(Quaternion::Dot(Quaternion::Euler(a), Quaternion::Euler(b))) > 1.0f - 1e-5f;
}

struct TransformCase
{
    const char* setter;
    void (*set)(const Ref<ScriptTransform>&, float);
    Read read;
    // The whole vector after the call, not just the component that was set, so a setter that
    // disturbs a neighbour fails as well.
    Vector3 expected;
};

// The child starts at world (16, 4, -2) (local (1, 2, 3) doubled and turned,
// plus the parent's offset), world angles (10, 110, 0), local (10, 20, 0).
const TransformCase kTransformCases[] = {
    {"SetPositionX", &Extensions::SetPositionX, Read::Position, {5, 4, -2}},
    {"SetPositionY", &Extensions::SetPositionY, Read::Position, {16, 5, -2}},
    {"SetPositionZ", &Extensions::SetPositionZ, Read::Position, {16, 4, 5}},
    {"SetLocalPositionX", &Extensions::SetLocalPositionX, Read::LocalPosition, {5, 2, 3}},
    {"SetLocalPositionY", &Extensions::SetLocalPositionY, Read::LocalPosition, {1, 5, 3}},
    {"SetLocalPositionZ", &Extensions::SetLocalPositionZ, Read::LocalPosition, {1, 2, 5}},
    {"SetEulerAnglesX", &Extensions::SetEulerAnglesX, Read::Angles, {5, 110, 0}},
    {"SetEulerAnglesY", &Extensions::SetEulerAnglesY, Read::Angles, {10, 5, 0}},
    {"SetEulerAnglesZ", &Extensions::SetEulerAnglesZ, Read::Angles, {10, 110, 5}},
    {"SetLocalEulerAnglesX", &Extensions::SetLocalEulerAnglesX, Read::LocalAngles, {5, 20, 0}},
    {"SetLocalEulerAnglesY", &Extensions::SetLocalEulerAnglesY, Read::LocalAngles, {10, 5, 0}},
    {"SetLocalEulerAnglesZ", &Extensions::SetLocalEulerAnglesZ, Read::LocalAngles, {10, 20, 5}},
    {"SetLocalScaleX", &Extensions::SetLocalScaleX, Read::LocalScale, {5, 2, 3}},
    {"SetLocalScaleY", &Extensions::SetLocalScaleY, Read::LocalScale, {1, 5, 3}},
    {"SetLocalScaleZ", &Extensions::SetLocalScaleZ, Read::LocalScale, {1, 2, 5}},
};
// Differs from each component the child and the inset start with, so a setter that does nothing
// cannot pass by chance.
constexpr float kNewValue = 5.0f;

TEST_F(ExtensionSetters, TransformSettersReplaceOneComponentOfTheValueTheyName)
{
    for (const TransformCase& c : kTransformCases)
    {
        // A new child for each row, since the expected values assume that the other components are
        // untouched by earlier setters.
        const Ref<ScriptTransform> child = PlacedChild();
        c.set(child, kNewValue);
        const Vector3 got = ReadBack(child, c.read);
        // Only angles go through SameAngles; positions and scales are compared directly, as they
        // have a single form.
        const bool angles = c.read == Read::Angles || c.read == Read::LocalAngles;
        EXPECT_TRUE(angles ? SameAngles(c.expected, got) : c.expected == got)
            << c.setter << ": expected " << Show(c.expected) << ", got " << Show(got);
    }
}

TEST_F(ExtensionSetters, ScreenTextureSettersKeepTheRestOfTheInset)
{
    struct InsetCase
    {
        const char* setter;
        void (*set)(const Ref<ScriptGUITexture>&, float);
        Rect expected;
    };
    const InsetCase kInsetCases[] = {
        {"SetPixelInsetX", &Extensions::SetPixelInsetX, Rect(5, 20, 30, 40)},
        {"SetPixelInsetY", &Extensions::SetPixelInsetY, Rect(10, 5, 30, 40)},
        {"SetPixelInsetW", &Extensions::SetPixelInsetW, Rect(10, 20, 5, 40)},
        {"SetPixelInsetH", &Extensions::SetPixelInsetH, Rect(10, 20, 30, 5)},
    };
    const Ref<ScriptGUITexture> image = Create("Image")->AddComponent<ScriptGUITexture>();
    ASSERT_TRUE(image);
    for (const InsetCase& c : kInsetCases)
    {
        // Put back before each setter, so that each row starts from (10, 20, 30, 40) and differs
        // from it in one number.
        image->set_pixelInset(Rect(10, 20, 30, 40));
        c.set(image, kNewValue);
        EXPECT_EQ(c.expected, image->pixelInset()) << c.setter;
    }
}

TEST_F(ExtensionSetters, AMissingReceiverIsLoggedByTheSetterAndNothingHappens)
{
    // The null calls must return normally: all three are made before the reports are looked at.
    Extensions::SetLocalPositionY(nullptr, kNewValue);
    Extensions::SetClipRangeX(nullptr, kNewValue);
    Extensions::SetPixelInsetH(nullptr, kNewValue);
    // The setter's name is part of the expected start, as in "Extensions.SetPixelInsetH: no object
    // was given", so one setter's report cannot stand in for another's.
    for (const char* setter : {"SetLocalPositionY", "SetClipRangeX", "SetPixelInsetH"})
        EXPECT_TRUE(Reported(std::string("Extensions.") + setter + ": no object was given"))
            << setter << testing::PrintToString(Reports());
}
}  // namespace
