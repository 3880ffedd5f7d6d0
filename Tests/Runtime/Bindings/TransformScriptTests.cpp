// Transforms as scripts see them: positions, rotations and scales in both
// spaces, translation, conversions, the hierarchy with its refusals and
// search paths, the child enumerator, destroyed transforms, non-finite
// values refused and the rectangle's rounding rule, all through the managed
// Transform.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../Mono/Glue/LoadedMonoManager.h"
#include "Managed/Engine/MoxelException.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::Quaternion;
using MoxelEngine::Space;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ScriptTransform = MoxelEngine::Transform;

// Allows for rounding in rotated and scaled values. Results that have to be kept bit for bit are
// compared with EXPECT_EQ instead.
constexpr float kTolerance = 1e-4f;
// A quarter turn about the vertical axis: local x then points along world -z.
constexpr Quaternion kQuarterTurn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
constexpr char kChildOutOfBounds[] = "Transform child out of bounds";

// A macro and not a function, so that a failure is reported at the line of the test. The arguments
// are copied into locals and evaluated once, and the loop around the body makes it a single
// statement that takes a semicolon. Arguments must not use variables called e or a, which the
// locals would hide.
#define EXPECT_VECTOR_NEAR(expected, actual)            \
    do                                                  \
    {                                                   \
        const Vector3 e = (expected);                   \
        const Vector3 a = (actual);                     \
        EXPECT_NEAR(e.x, a.x, kTolerance);              \
        EXPECT_NEAR(e.y, a.y, kTolerance);              \
        EXPECT_NEAR(e.z, a.z, kTolerance);              \
    } while (false)

Ref<ostrac::String> Text(const char* text) { return ostrac::String::Create(text); }

// Game objects are made natively and tests act on the script handles of their transforms. The
// destructor's body runs before the members are destroyed, so the objects are cleaned up while the
// script classes are still loaded.
class TransformScriptTest : public testing::Test
{
protected:
    ~TransformScriptTest() override
    {
        // Goes from the newest to the oldest, which takes children made under a parent before that
        // parent. Each ID is looked up again, since a test may have destroyed the object itself or
        // reparented it; an ID that no longer leads to a game object is passed over.
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        {
            if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(*it)))
                DestroyObjectWithChecks(gameObject, false);
        }
    }

    // The script's handle on a new game object's transform, under the parent when given.
    Ref<ScriptTransform> Make(const char* name, ScriptTransform* parent = nullptr,
                              const char* transformClass = "Transform")
    {
        Moxel::GameObject& gameObject = CreateGameObject(name, transformClass, nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        Ref<ScriptTransform> transform = Script(gameObject.QueryTransform());
        if (parent != nullptr)
            transform->SetParent(parent, false);
        return transform;
    }

    // The static cast checks nothing by itself, so the wrapper's class is tested first. A wrapper
    // of the wrong class is then reported as such and not only through odd values later.
    static Ref<ScriptTransform> Script(Transform* native)
    {
        ScriptingObjectRef wrapper = GetScriptingWrapper(native);
        EXPECT_TRUE(wrapper && wrapper->GetClass()->IsSubclassOf(ostrac::ClassOf<ScriptTransform>()));
        return Ref<ScriptTransform>(static_cast<ScriptTransform*>(wrapper.Get()));
    }

    // Goes through the cached native pointer, which becomes null once the transform is destroyed,
    // so it may only be used on a living one.
    static Moxel::GameObject& NativeGameObject(const ScriptTransform& transform)
    {
        return *static_cast<Transform*>(transform.m_CachedPtr)->GetGameObjectPtr();
    }

    // Reads the children by index, so the names come out in sibling order and a changed order
    // shows up in a plain comparison.
    static std::vector<std::string> ChildNames(ScriptTransform& transform)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < transform.childCount(); ++i)
            names.push_back(NativeGameObject(*transform.GetChild(i)).GetName());
        return names;
    }

    // Declared first and therefore destroyed last, after the log capture and the list of IDs.
    LoadedMonoManager m_Manager{{"MoxelEngine.dll"}};
    // Captures for the whole test, so counts add up over its steps. A test that logs the same text
    // several times has to compare with an earlier count.
    LogCapture m_Log{LogCaptureHooks::kConsole};
    // IDs and not pointers, because a test may destroy an object before the fixture does.
    std::vector<int32_t> m_GameObjects;
};

TEST_F(TransformScriptTest, WorldValuesFollowTheParentAndLocalValuesStayInItsSpace)
{
    Ref<ScriptTransform> shop = Make("Shop");
    Ref<ScriptTransform> shelf = Make("Shelf", shop.Get());
    shop->set_position(Vector3(10.0f, 0.0f, 0.0f));
    shop->set_rotation(kQuarterTurn);
    shop->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
    // Under the shop, (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and moved by (10, 0,
    // 0), which gives (10, 0, -2). Scale, turn and move have to be applied in this order.
    shelf->set_localPosition(Vector3(1.0f, 0.0f, 0.0f));

    // The parent's local x axis points along world -z after the turn.
    EXPECT_VECTOR_NEAR(Vector3(10.0f, 0.0f, -2.0f), shelf->position());
    EXPECT_VECTOR_NEAR(Vector3(1.0f, 0.0f, 0.0f), shelf->localPosition());
    EXPECT_VECTOR_NEAR(Vector3(2.0f, 2.0f, 2.0f), shelf->lossyScale());
    // The shelf has no rotation of its own, so in the world it has exactly its parent's.
    EXPECT_TRUE(kQuarterTurn == shelf->rotation());
    EXPECT_TRUE(Quaternion::identity() == shelf->localRotation());
    EXPECT_VECTOR_NEAR(Vector3(0.0f, 90.0f, 0.0f), shop->localEulerAngles());
    EXPECT_VECTOR_NEAR(Vector3(1.0f, 0.0f, 0.0f), shop->forward());
    // The fourth column of the matrix holds the translation, so m03 and m23 are the x and z of the
    // world position.
    EXPECT_NEAR(10.0f, shelf->localToWorldMatrix().m03, kTolerance);
    EXPECT_NEAR(-2.0f, shelf->localToWorldMatrix().m23, kTolerance);
    // The world origin in the shelf's space.
    EXPECT_NEAR(-1.0f, shelf->worldToLocalMatrix().m03, kTolerance);
    // Worked backwards: the origin minus (10, 0, -2) is (-10, 0, 2), turning it back gives (-2, 0,
    // -10), and halving for the scale gives (-1, 0, -5).
    EXPECT_NEAR(-5.0f, shelf->worldToLocalMatrix().m23, kTolerance);

    // The way back from world to local: the offset from the shop is (0, 4, 0), the turn about the
    // vertical axis leaves it alone, and the scale of 2 halves it to (0, 2, 0).
    shelf->set_position(Vector3(10.0f, 4.0f, 0.0f));
    EXPECT_VECTOR_NEAR(Vector3(0.0f, 2.0f, 0.0f), shelf->localPosition());
    shelf->set_localEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_VECTOR_NEAR(Vector3(0.0f, 90.0f, 0.0f), shelf->localEulerAngles());
    EXPECT_TRUE(kQuarterTurn == shelf->localRotation());
}

TEST_F(TransformScriptTest, RotationsSetThroughTheFullSignatureReadBack)
{
    Ref<ScriptTransform> door = Make("Door");
    const Quaternion backwards(0.0f, -0.70710677f, 0.0f, 0.70710677f);
    door->set_rotation(backwards);
    EXPECT_TRUE(backwards == door->rotation());
    // The turn by -90 degrees is read back as 270, as angles come out positive.
    EXPECT_NEAR(270.0f, door->localEulerAngles().y, kTolerance);
    // A local rotation is stored normalised; a zero one becomes the identity.
    door->set_localRotation(Quaternion(0.0f, 0.0f, 0.0f, 2.0f));
    // Dividing by the length 2 gives (0, 0, 0, 1). The zero rotation below has no length to divide
    // by, which is why it needs a rule of its own.
    EXPECT_TRUE(Quaternion::identity() == door->localRotation());
    door->set_localRotation(Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Quaternion::identity() == door->localRotation());
}

// A position, rotation or scale with a NaN or infinite component is refused
// with one logged error naming the property, and the transform keeps what it
// had, whichever component is bad.
TEST_F(TransformScriptTest, ANonFiniteValueIsRefusedWithALogAndTheOldValueKept)
{
    const float kNaN = std::nanf("");
    const float kInfinity = INFINITY;
    const Vector3 kHeld(1.0f, 2.0f, 3.0f);
    // Pairs a setter with its getter through member pointers, so one loop covers the three
    // properties. The name is also the text looked for in the log.
    struct VectorSetter
    {
        const char* property;
        void (ScriptTransform::*set)(Vector3);
        Vector3 (ScriptTransform::*get)() const;
    };
    const VectorSetter vectorSetters[] = {
        {"Transform.position", &ScriptTransform::set_position, &ScriptTransform::position},
        {"Transform.localPosition", &ScriptTransform::set_localPosition, &ScriptTransform::localPosition},
        {"Transform.localScale", &ScriptTransform::set_localScale, &ScriptTransform::localScale},
    };
    // Puts the bad value in x, y and z in turn, as NaN and as both infinities, so a check that
    // misses a component or a sign fails.
    const Vector3 badVectors[] = {Vector3(kNaN, 0.0f, 0.0f), Vector3(0.0f, kInfinity, 0.0f),
                                  Vector3(0.0f, 0.0f, -kInfinity)};
    for (const VectorSetter& setter : vectorSetters)
    {
        // A new object for each property, because position and localPosition write the same state
        // and could hide each other's faults.
        Ref<ScriptTransform> crate = Make("Crate");
        (crate.Get()->*setter.set)(kHeld);
        for (const Vector3& bad : badVectors)
        {
            // The same property is refused three times in a row, so the count is taken anew and
            // has to grow by exactly one.
            const size_t before = m_Log.Count(setter.property);
            (crate.Get()->*setter.set)(bad);
            EXPECT_EQ(before + 1, m_Log.Count(setter.property)) << setter.property;
            EXPECT_VECTOR_NEAR(kHeld, (crate.Get()->*setter.get)());
        }
    }

    Ref<ScriptTransform> sign = Make("Sign");
    sign->set_rotation(kQuarterTurn);
    const size_t rotationErrors = m_Log.Count("Transform.rotation");
    sign->set_rotation(Quaternion(kNaN, 0.0f, 0.0f, 1.0f));
    sign->set_localRotation(Quaternion(0.0f, 0.0f, kInfinity, 1.0f));
    sign->set_localEulerAngles(Vector3(0.0f, kNaN, 0.0f));
    // Three refused calls raise this count by one only, since "Transform.rotation" is not part of
    // the other two names. Each property is reported under its own name.
    EXPECT_EQ(rotationErrors + 1, m_Log.Count("Transform.rotation"));
    EXPECT_EQ(1u, m_Log.Count("Transform.localRotation"));
    EXPECT_EQ(1u, m_Log.Count("Transform.localEulerAngles"));
    // All three setters would change the same rotation, as the sign has no parent, so this one
    // comparison covers them all.
    EXPECT_TRUE(kQuarterTurn == sign->rotation());
    EXPECT_TRUE(m_Log.Contains("cannot be set to a value with a NaN or infinite component"));
}

TEST_F(TransformScriptTest, EulerAnglesSetTheRotationAndReadBackInDegrees)
{
    Ref<ScriptTransform> sign = Make("Sign");
    sign->set_eulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_VECTOR_NEAR(Vector3(1.0f, 0.0f, 0.0f), sign->forward());
    EXPECT_TRUE(kQuarterTurn == sign->rotation());
    // A negative angle is accepted and means the same turn as 270, which is how it reads back;
    // forward then points the opposite way from the first case.
    sign->set_eulerAngles(Vector3(0.0f, -90.0f, 0.0f));
    EXPECT_VECTOR_NEAR(Vector3(0.0f, 270.0f, 0.0f), sign->eulerAngles());
    EXPECT_VECTOR_NEAR(Vector3(-1.0f, 0.0f, 0.0f), sign->forward());
}

TEST_F(TransformScriptTest, TranslateMovesInLocalOrWorldAxes)
{
    // The cart is turned by 90 degrees before it moves. One unit along its own x axis therefore
    // ends at (0, 0, -1), and along the world's at (1, 0, 0). The table runs this through both the
    // vector and the three-float overloads.
    const struct
    {
        const char* name;
        bool threeFloats;
        Space space;
        Vector3 moved;
    } cases[] = {
        {"local", false, Space::Self, Vector3(0.0f, 0.0f, -1.0f)},
        {"world", false, Space::World, Vector3(1.0f, 0.0f, 0.0f)},
        {"floats without a space", true, Space::Self, Vector3(0.0f, 0.0f, -1.0f)},
        {"floats in world axes", true, Space::World, Vector3(1.0f, 0.0f, 0.0f)},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Ref<ScriptTransform> cart = Make("Cart");
        cart->set_eulerAngles(Vector3(0.0f, 90.0f, 0.0f));
        if (!test.threeFloats)
            cart->Translate(Vector3(1.0f, 0.0f, 0.0f), test.space);
        else if (test.space == Space::World)
            cart->Translate(1.0f, 0.0f, 0.0f, Space::World);
        else
            cart->Translate(1.0f, 0.0f, 0.0f);
        EXPECT_VECTOR_NEAR(test.moved, cart->position());
    }
}

TEST_F(TransformScriptTest, DirectionsTurnWithoutScaleAndPointsTakeTheWholeChain)
{
    Ref<ScriptTransform> shop = Make("Shop");
    shop->set_position(Vector3(0.0f, 5.0f, 0.0f));
    shop->set_rotation(kQuarterTurn);
    shop->set_localScale(Vector3(3.0f, 3.0f, 3.0f));
    // The direction is turned but stays at length 1, in spite of the scale of 3 and the position.
    EXPECT_VECTOR_NEAR(Vector3(0.0f, 0.0f, -1.0f), shop->TransformDirection(Vector3(1.0f, 0.0f, 0.0f)));
    EXPECT_VECTOR_NEAR(Vector3(1.0f, 0.0f, 0.0f), shop->InverseTransformDirection(Vector3(0.0f, 0.0f, -1.0f)));
    // A point takes all steps: (1, 0, 0) is scaled to (3, 0, 0), turned to (0, 0, -3) and moved up
    // by 5, giving (0, 5, -3). The inverse call below starts from that result and has to return to
    // the beginning.
    EXPECT_VECTOR_NEAR(Vector3(0.0f, 5.0f, -3.0f), shop->TransformPoint(Vector3(1.0f, 0.0f, 0.0f)));
    EXPECT_VECTOR_NEAR(Vector3(1.0f, 0.0f, 0.0f), shop->InverseTransformPoint(Vector3(0.0f, 5.0f, -3.0f)));
}

TEST_F(TransformScriptTest, ReparentingKeepsWorldOrLocalValues)
{
    Ref<ScriptTransform> shop = Make("Shop");
    shop->set_position(Vector3(5.0f, 0.0f, 0.0f));
    Ref<ScriptTransform> keepsWorld = Make("Crate");
    keepsWorld->set_position(Vector3(1.0f, 0.0f, 0.0f));
    // The parent property keeps the world position, so the local one has to become 1 - 5 = -4
    // along x.
    keepsWorld->set_parent(shop.Get());
    EXPECT_VECTOR_NEAR(Vector3(1.0f, 0.0f, 0.0f), keepsWorld->position());
    EXPECT_EQ(shop.Get(), keepsWorld->parent().Get());

    Ref<ScriptTransform> keepsLocal = Make("Box");
    keepsLocal->set_position(Vector3(1.0f, 0.0f, 0.0f));
    // With false the local (1, 0, 0) is kept, and the world position moves to 5 + 1 = 6.
    keepsLocal->SetParent(shop.Get(), false);
    EXPECT_VECTOR_NEAR(Vector3(6.0f, 0.0f, 0.0f), keepsLocal->position());

    // Leaving the parent with the one-argument form keeps the world position: x stays 6, where
    // keeping the local value would have given 1.
    keepsLocal->SetParent(nullptr);
    EXPECT_EQ(nullptr, keepsLocal->parent().Get());
    EXPECT_VECTOR_NEAR(Vector3(6.0f, 0.0f, 0.0f), keepsLocal->position());
    EXPECT_EQ(nullptr, shop->parent().Get());
}

TEST_F(TransformScriptTest, AParentInsideTheOwnSubtreeIsRefused)
{
    Ref<ScriptTransform> shop = Make("Shop");
    Ref<ScriptTransform> shelf = Make("Shelf", shop.Get());
    Ref<ScriptTransform> book = Make("Book", shelf.Get());
    // Tries a grandchild, a child and the object itself as parent. Any of them would close a loop
    // in the hierarchy, so nothing may change.
    shop->SetParent(book.Get());
    shop->set_parent(shelf.Get());
    shelf->SetParent(shelf.Get());
    EXPECT_EQ(nullptr, shop->parent().Get());
    EXPECT_EQ(shop.Get(), shelf->parent().Get());
    EXPECT_EQ(shelf.Get(), book->parent().Get());
    EXPECT_EQ(1, shop->childCount());
    EXPECT_EQ(1, shelf->GetChildCount());
}

TEST_F(TransformScriptTest, ChildrenAreReachedByIndexInSiblingOrder)
{
    Ref<ScriptTransform> shelf = Make("Shelf");
    // The returned handles are dropped; the objects live on because the fixture destroys them only
    // at its end.
    for (const char* name : {"A", "B", "C"})
        Make(name, shelf.Get());
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), ChildNames(*shelf));
    shelf->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ((std::vector<std::string>{"C", "A", "B"}), ChildNames(*shelf));
    shelf->SetAsFirstSibling();  // a root has no siblings to move among
    EXPECT_EQ(nullptr, shelf->parent().Get());

    const std::string outOfBounds = std::string("MoxelException: ") + kChildOutOfBounds;
    // The first index on each side of the valid range 0 to 2: -1, and the count itself, 3.
    for (int32_t index : {-1, shelf->childCount()})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(outOfBounds, valuetests::Raised([&] { shelf->GetChild(index); }));
    }
    Ref<ScriptTransform> empty = Make("Empty");
    // Without children even index 0 is outside the range.
    EXPECT_EQ(outOfBounds, valuetests::Raised([&] { empty->GetChild(0); }));
}

TEST_F(TransformScriptTest, FindFollowsPathsBelowAndAboveIncludingInactiveChildren)
{
    Ref<ScriptTransform> shop = Make("Shop");
    Ref<ScriptTransform> storeroom = Make("Storeroom", shop.Get());
    Ref<ScriptTransform> crate = Make("Crate", storeroom.Get());
    Ref<ScriptTransform> counter = Make("Counter", shop.Get());
    // Makes the storeroom inactive, and with it the way to the crate, so the paths through it show
    // that inactive objects are searched as well.
    NativeGameObject(*storeroom).SetActive(false);
    // An empty path is the start itself, ".." climbs one level and gives null above a root, and
    // names must match whole, so "Store" does not find "Storeroom". A leading slash begins at the
    // roots wherever the search starts, which is how the crate finds the counter.
    const struct
    {
        ScriptTransform* from;
        const char* path;
        ScriptTransform* found;
    } cases[] = {
        {shop.Get(), "", shop.Get()},
        {shop.Get(), "Storeroom/Crate", crate.Get()},
        {shop.Get(), "Counter", counter.Get()},
        {crate.Get(), "..", storeroom.Get()},
        {crate.Get(), "../../Counter", counter.Get()},
        {shop.Get(), "..", nullptr},
        {shop.Get(), "../Shop", nullptr},
        {shop.Get(), "Storeroom/Box", nullptr},
        {shop.Get(), "Store", nullptr},
        {crate.Get(), "/Shop/Counter", counter.Get()},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(test.found, test.from->Find(Text(test.path).Get()).Get());
    }
    // A null name is treated like an empty path and gives the transform itself.
    EXPECT_EQ(shop.Get(), shop->FindChild(nullptr).Get());
}

TEST_F(TransformScriptTest, TheEnumeratorAsksForTheCountOnEveryStep)
{
    Ref<ScriptTransform> shelf = Make("Shelf");
    for (const char* name : {"A", "B", "C"})
        Make(name, shelf.Get());
    Ref<ScriptTransform::Enumerator> children = shelf->GetEnumerator();
    // A new enumerator stands before the first child, so reading Current before MoveNext raises
    // the same error as a bad index.
    EXPECT_EQ("MoxelException: " + std::string(kChildOutOfBounds), valuetests::Raised([&] { children->get_Current(); }));
    std::vector<std::string> visited;
    while (children->MoveNext())
    {
        auto* child = static_cast<ScriptTransform*>(children->get_Current().Get());
        visited.push_back(NativeGameObject(*child).GetName());
        // Adds a child during the walk. It is visited too, because the number of children is not
        // fixed at the start; a stored count of 3 would end at "C".
        if (visited.size() == 1)
            Make("D", shelf.Get());
    }
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D"}), visited);
    EXPECT_FALSE(children->MoveNext());
    // Puts the enumerator back before the first child, so MoveNext has to come before Current
    // again.
    children->Reset();
    EXPECT_TRUE(children->MoveNext());
    EXPECT_EQ(shelf->GetChild(0).Get(), children->get_Current().Get());
}

TEST_F(TransformScriptTest, ADestroyedTransformRaisesAndAsAParentClearsTheReference)
{
    Ref<ScriptTransform> shop = Make("Shop");
    Ref<ScriptTransform> gone = Make("Gone");
    Ref<ScriptTransform> crate = Make("Crate", gone.Get());
    // Moves the crate away before its first parent is destroyed, as it is still needed afterwards.
    crate->SetParent(shop.Get());
    DestroyObjectWithChecks(&NativeGameObject(*gone), false);
    // The script handle outlives the native transform and only loses its pointer. The checks below
    // depend on that, so the test stops here if it does not hold.
    ASSERT_EQ(nullptr, gone->m_CachedPtr);

    // The exception's name is followed by an empty message. Reading, writing, counting, searching
    // and converting all have to raise it the same way.
    const std::string noMessage = "NullReferenceException: ";
    EXPECT_EQ(noMessage, valuetests::Raised([&] { gone->position(); }));
    EXPECT_EQ(noMessage, valuetests::Raised([&] { gone->set_localScale(Vector3(1.0f, 1.0f, 1.0f)); }));
    EXPECT_EQ(noMessage, valuetests::Raised([&] { gone->childCount(); }));
    EXPECT_EQ(noMessage, valuetests::Raised([&] { gone->Find(Text("Crate").Get()); }));
    EXPECT_EQ(noMessage, valuetests::Raised([&] { gone->TransformPoint(Vector3(0.0f, 0.0f, 0.0f)); }));

    // A destroyed parent counts as none: the call does not raise, and the crate leaves the shop
    // and becomes a root.
    crate->SetParent(gone.Get());
    EXPECT_EQ(nullptr, crate->parent().Get());
    EXPECT_EQ(0, shop->childCount());
}

TEST_F(TransformScriptTest, AnAnchorWithinRoundingLeavesTheRectangleAlone)
{
    Ref<ScriptTransform> canvas = Make("Canvas", nullptr, "RectTransform");
    Ref<ScriptTransform> button = Make("Button", canvas.Get(), "RectTransform");
    // The cast is valid because Make was asked for a RectTransform in both cases.
    auto* rect = static_cast<MoxelEngine::RectTransform*>(button.Get());
    auto* parentRect = static_cast<MoxelEngine::RectTransform*>(canvas.Get());
    parentRect->set_sizeDelta(Vector2(200.0f, 100.0f));
    // Both anchors lie on the same point, so the parent's size adds nothing and the width is the
    // 20 of sizeDelta alone.
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(0.0f, 0.0f));
    rect->set_sizeDelta(Vector2(20.0f, 10.0f));
    const MoxelEngine::Rect before = rect->rect();
    EXPECT_FLOAT_EQ(20.0f, before.m_Width);

    // A change of 0.00007 is taken as rounding: the anchor has to stay at exactly 0 and the
    // rectangle must not shift, though on a parent 200 wide it would be 0.014 units.
    rect->set_anchorMin(Vector2(7e-5f, 0.0f));
    EXPECT_EQ(0.0f, rect->anchorMin().x);
    EXPECT_EQ(before.m_XMin, rect->rect().m_XMin);

    rect->set_anchorMin(Vector2(0.5f, 0.0f));
    rect->set_anchorMax(Vector2(0.5f, 0.0f));
    EXPECT_EQ(0.5f, rect->anchorMin().x);
    EXPECT_FLOAT_EQ(20.0f, rect->rect().m_Width);
    // The anchors now span from 0.5 to 1 of the parent's 200, which is 100, and sizeDelta adds its
    // 20, so the width is 120.
    rect->set_anchorMax(Vector2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(120.0f, rect->rect().m_Width);

    rect->set_pivot(Vector2(0.0f, 0.0f));
    rect->set_anchoredPosition(Vector2(3.0f, 4.0f));
    EXPECT_EQ(3.0f, rect->anchoredPosition().x);
    EXPECT_EQ(0.0f, rect->pivot().x);
}

// The warning is advice and not a refusal, so the test checks the log and the new parent together.
TEST_F(TransformScriptTest, SettingTheParentOfARectTransformWarnsAndStillReparents)
{
    constexpr char kWarning[] = "Parent of RectTransform is being set with parent property.";
    Ref<ScriptTransform> canvas = Make("Canvas", nullptr, "RectTransform");
    Ref<ScriptTransform> label = Make("Label", nullptr, "RectTransform");
    label->set_parent(canvas.Get());
    EXPECT_EQ(1u, m_Log.Count(kWarning));
    EXPECT_EQ(canvas.Get(), label->parent().Get());
    // A plain transform under the same canvas adds no warning, so what counts is the class of the
    // transform being moved, not that of its new parent.
    Make("Plain")->set_parent(canvas.Get());
    EXPECT_EQ(1u, m_Log.Count(kWarning));
}
}  // namespace
