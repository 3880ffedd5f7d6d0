// The property binding cache on live game objects: hashes and order of
// generic bindings, native and script fields by their path hashes, the
// game object's active state, custom binders, and the reads and writes of
// bound values, with the class IDs, custom types and references that clip
// data or scripts can get wrong.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Runtime/Animation/Binding/BindingProbe.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"

// Binds animation properties on live game objects through a PropertyBindingCache and checks what
// comes back. A GenericBinding carries hashes and a class ID; BindFloat or BindReference takes it
// with the transform to search, answers with a value kind or a class ID, and fills a BoundProperty
// that the free read and write functions then work on. The script types are declared to the script
// runtime first, because the tests add them as components. The fixture gives these tests a root, a
// child below it and a probe component on the child, while two plain tests check hashing and
// ordering without any object.
IMPLEMENT_OBJECT_TRANSFERS(BindingProbe)

namespace bindingcache
{
// Nested inside Walker and reached by dotted paths. Its float binds as "gait.stride", while
// "gait.anchor" is refused although the top-level "target" has the same type.
struct Gait
{
    float stride = 0.0f;
    ostrac::Ref<MoxelEngine::Transform> anchor;
};

// A script with a nested field and reference fields of every engine class kind.
class Walker : public MoxelEngine::MonoBehaviour
{
public:
    float pace = 0.0f;
    bool running = false;
    Gait gait;
    ostrac::Ref<MoxelEngine::Transform> target;
    // Both this and the MonoBehaviour reference below are top-level fields that must be refused;
    // only the Transform reference names a class that the cache accepts.
    ostrac::Ref<MoxelEngine::Object> anything;
    ostrac::Ref<MoxelEngine::MonoBehaviour> helper;
};

// Inherits every Walker field, so a binding that names the Walker script can be resolved to a
// Runner component.
class Runner : public Walker
{
public:
    float sprint = 0.0f;
};
}  // namespace bindingcache

OSTRAC_GAME_STRUCT(bindingcache::Gait)
{
    klass.Serializable();
    OSTRAC_FIELDS(stride, anchor);
}
OSTRAC_GAME_CLASS(bindingcache::Walker, MoxelEngine::MonoBehaviour)
{
    // The tests hash these names as attribute strings, so renaming a field means changing the
    // strings in the cases too.
    OSTRAC_FIELDS(pace, running, gait, target, anything, helper);
}
OSTRAC_GAME_CLASS(bindingcache::Runner, bindingcache::Walker) { OSTRAC_FIELDS(sprint); }

namespace
{
using bindingcache::Runner;
using bindingcache::Walker;

// The default path of 1 only has to differ from the root's hash: the tests pass the transform
// themselves, so no path is looked up here. The script and custom type keep their defaults.
GenericBinding Binding(uint16_t classID, const char* attribute, uint32_t path = 1, bool isPPtr = false)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = ComputeBindingHash(attribute);
    binding.classID = classID;
    binding.isPPtrCurve = isPPtr;
    return binding;
}

// Takes only the script's instance ID from the behaviour, not the behaviour as a target. The
// component that gets bound depends on the transform passed to the cache, so a behaviour on one
// object can describe a binding for another.
GenericBinding ScriptBinding(const MonoBehaviour& behaviour, const char* attribute, bool isPPtr = false)
{
    GenericBinding binding = Binding(AnimationBindingClass::kMonoBehaviour, attribute, 1, isPPtr);
    binding.script = behaviour.GetScriptInstanceID();
    return binding;
}

// Records what the cache hands it and answers with a fixed result.
class RecordingBinder final : public IAnimationBinding
{
public:
    explicit RecordingBinder(int result) : m_Result(result) {}
    float GetFloatValue(const BoundProperty&) const override { return 0.25f; }
    void SetFloatValue(const BoundProperty&, float value) const override { written = value; }
    void SetPPtrValue(const BoundProperty&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundProperty&) const override { return 0; }
    bool ParseAttribute(const std::string&, uint32_t, GenericBinding&) const override { return false; }
    // Notes the bind type before touching the record, which shows what the cache had filled in by
    // the time it called the binder. The handle of 7 is an arbitrary mark that the caller looks
    // for in its own record.
    int BindValue(Object& target, const GenericBinding&, BoundProperty& bound) const override
    {
        boundTarget = &target;
        seenKind = bound.bindType;
        bound.valueHandle = 7;
        return m_Result;
    }

    // Mutable because the interface's methods are const, yet the binder has to note what it was
    // given.
    mutable Object* boundTarget = nullptr;
    mutable int seenKind = 0;
    mutable float written = 0.0f;

private:
    int m_Result;
};

class BindingCache : public DeliveryTest
{
protected:
    // Runs for each test, while the class table outlives a single fixture, so the probe is
    // registered only if its ID is still unknown. Registration has to come before AddComponent,
    // which creates the probe from its class ID.
    BindingCache()
    {
        if (Object::ClassIDToClassInfo(BindingProbe::kClassID) == nullptr)
            RegisterClassInfoOf<BindingProbe>();
        Object::RunClassRegistration();
        root = &MakeGameObject("Root");
        child = &MakeGameObject("Arm");
        SetParent(*child->QueryTransform(), root->QueryTransform(), false);
        probe = static_cast<BindingProbe*>(AddComponent(*child, BindingProbe::kClassID, nullptr));
    }

    Transform& ChildTransform() { return *child->QueryTransform(); }

    // A new cache for each test, so the expected script table counts start from zero.
    PropertyBindingCache cache;
    Moxel::GameObject* root = nullptr;
    Moxel::GameObject* child = nullptr;
    BindingProbe* probe = nullptr;
};

// The literals catch a change of the hash itself, which comparing the functions with one another
// would miss if they all changed together. The flags have opposite senses: for a property, true
// puts a dot before the name, so "m_Color" then "r" gives "m_Color.r"; for a path, true marks the
// first segment, and false puts a slash before "Hand".
TEST(AnimationBindingHash, PathsAndPropertyPathsArePinned)
{
    constexpr uint32_t kColorRed = 0x969C9947u;
    constexpr uint32_t kArmHand = 0xAA0D4AE4u;
    EXPECT_EQ(kColorRed, ComputeBindingHash("m_Color.r"));
    EXPECT_EQ(kColorRed, AppendPropertyHash(AppendPropertyHash(0, false, "m_Color"), true, "r"));
    EXPECT_EQ(kArmHand, ComputeBindingHash("Arm/Hand"));
    const uint32_t arm = AppendPathHash(kRootPathHash, true, "Arm");
    EXPECT_EQ(ComputeBindingHash("Arm"), arm);
    EXPECT_EQ(kArmHand, AppendPathHash(arm, false, "Hand"));
}

// In most pairs a lower key points the other way, so a comparison that looks at the keys in the
// wrong order fails. For example, attribute 1 with path 9 must come before attribute 2 with path
// 1.
TEST(AnimationBindingOrder, TransformsLeadByAttributeThenPathAndOthersByTheirKeys)
{
    auto make = [](uint16_t classID, uint32_t attribute, uint32_t path, bool isPPtr = false, uint8_t custom = 0,
                   int32_t script = 0) {
        GenericBinding binding;
        binding.classID = classID;
        binding.attribute = attribute;
        binding.path = path;
        binding.isPPtrCurve = isPPtr;
        binding.customType = custom;
        binding.script = script;
        return binding;
    };
    struct Case
    {
        GenericBinding first;
        GenericBinding second;
    };
    // Class 4 leads even against class 1, so class IDs are not simply compared as numbers. In the
    // class 114 pairs path 1 beats path 2 despite the larger script and attribute, and script -1
    // sorts before 1, which an unsigned comparison would reverse.
    const Case cases[] = {
        {make(4, 1, 9), make(4, 2, 1)},           // attribute before path
        {make(4, 2, 1), make(4, 2, 3)},           // then path
        {make(4, 3, 0xFFFFFFFF), make(1, 0, 0)},  // every Transform before the rest
        {make(1, 5, 5), make(25, 0, 0)},          // class
        {make(25, 0, 9, false), make(25, 0, 0, true)},
        {make(25, 0, 9, false, 21), make(25, 0, 0, false, 22)},
        {make(114, 9, 1, false, 0, 5), make(114, 0, 2, false, 0, 1)},   // path before script
        {make(114, 9, 1, false, 0, -1), make(114, 0, 1, false, 0, 1)},  // script signed
        {make(114, 1, 1, false, 0, 1), make(114, 0xFFFFFFFF, 1, false, 0, 1)},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(GenericBindingLess(c.first, c.second)) << c.first.classID << " " << c.first.attribute;
        // The reverse must be false as well, or a comparison that always answers true would pass.
        EXPECT_FALSE(GenericBindingLess(c.second, c.first)) << c.first.classID << " " << c.first.attribute;
    }
    // The attribute sets the curve count only for class 4: attribute 2 takes four curves and its
    // neighbours three, while class 25 with the same attribute 2 takes one.
    EXPECT_EQ(3, GetBindingCurveCount(make(4, 1, 0)));
    EXPECT_EQ(4, GetBindingCurveCount(make(4, 2, 0)));
    EXPECT_EQ(3, GetBindingCurveCount(make(4, 3, 0)));
    EXPECT_EQ(1, GetBindingCurveCount(make(25, 2, 0)));
}

// The field's type and its transfer flags decide together. m_Flag and m_Count are both uint8_t,
// but only m_Flag carries kMetaBoolean and binds; m_Locked is a float like m_Speed but is marked
// not animatable. Asking for m_Speed as a reference fails too.
TEST_F(BindingCache, NativeFieldsBindByKindAndFlags)
{
    struct Case
    {
        const char* attribute;
        bool isPPtr;
        int result;
        int kind;
    };
    const Case cases[] = {
        {"m_Speed", false, kAnimatedFloatValueKind, kBoundPropertyFloat},
        {"m_Visible", false, kAnimatedBoolValueKind, kBoundPropertyBool},
        {"m_Flag", false, kAnimatedBoolValueKind, kBoundPropertyBool},
        {"m_Count", false, kAnimationBindingFailed, kBoundPropertyUnbound},
        {"m_Locked", false, kAnimationBindingFailed, kBoundPropertyUnbound},
        {"m_Color.r", false, kAnimatedFloatValueKind, kBoundPropertyFloat},
        {"m_Speed", true, kAnimationBindingFailed, kBoundPropertyUnbound},
        {"m_Missing", false, kAnimationBindingFailed, kBoundPropertyUnbound},
    };
    for (const Case& c : cases)
    {
        BoundProperty bound;
        const GenericBinding binding = Binding(BindingProbe::kClassID, c.attribute, 1, c.isPPtr);
        const int result = c.isPPtr ? cache.BindReference(binding, ChildTransform(), bound)
                                    : cache.BindFloat(binding, ChildTransform(), bound);
        EXPECT_EQ(c.result, result) << c.attribute;
        EXPECT_EQ(c.kind, bound.bindType) << c.attribute;
        // The target is the component found on the transform, and it stays null whenever the
        // binding fails.
        EXPECT_EQ(c.kind != kBoundPropertyUnbound ? probe : nullptr, bound.targetObject) << c.attribute;
    }
    BoundProperty red;
    ASSERT_EQ(kAnimatedFloatValueKind,
              cache.BindFloat(Binding(BindingProbe::kClassID, "m_Color.r"), ChildTransform(), red));
    EXPECT_TRUE(WriteBoundFloat(red, 0.5f));
    // For plain fields the result tells whether the stored value changed, so writing the same
    // value again gives false.
    EXPECT_FALSE(WriteBoundFloat(red, 0.5f));
    EXPECT_EQ(0.5f, probe->m_Color.r);
    EXPECT_EQ(0.5f, ReadBoundFloat(red));
    ASSERT_NE(nullptr, cache.GetNativeTable(BindingProbe::kClassID));
}

// The cases form a sequence, since each expected change depends on the value left by the one
// before. From false, 0.0011 stores 1; 0.001 lies on the limit and stores 0; -0.5 stores 1 by its
// magnitude; 1.0 finds 1 already there and reports no change; -0.001 stores 0 again. Reordering
// them would break the expectations.
TEST_F(BindingCache, ABooleanIsTrueAboveAThousandthInMagnitude)
{
    BoundProperty visible;
    BoundProperty flag;
    ASSERT_EQ(kAnimatedBoolValueKind,
              cache.BindFloat(Binding(BindingProbe::kClassID, "m_Visible"), ChildTransform(), visible));
    ASSERT_EQ(kAnimatedBoolValueKind,
              cache.BindFloat(Binding(BindingProbe::kClassID, "m_Flag"), ChildTransform(), flag));
    struct Case
    {
        float value;
        uint8_t stored;
        bool changed;
    };
    const Case cases[] = {
        {0.0011f, 1, true}, {0.001f, 0, true}, {-0.5f, 1, true}, {1.0f, 1, false}, {-0.001f, 0, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.changed, WriteBoundFloat(visible, c.value)) << c.value;
        EXPECT_EQ(c.stored != 0, probe->m_Visible) << c.value;
        // The uint8_t field must behave just like the real bool, and must hold exactly 0 or 1, not
        // the float cut down to an integer.
        EXPECT_EQ(c.changed, WriteBoundFloat(flag, c.value)) << c.value;
        EXPECT_EQ(c.stored, probe->m_Flag) << c.value;
        EXPECT_EQ(static_cast<float>(c.stored), ReadBoundFloat(flag)) << c.value;
    }
}

TEST_F(BindingCache, ActiveStateBindsBelowTheRootOnly)
{
    BoundProperty bound;
    const GenericBinding active = Binding(AnimationBindingClass::kGameObject, "m_IsActive");
    ASSERT_EQ(kAnimatedBoolValueKind, cache.BindFloat(active, ChildTransform(), bound));
    EXPECT_EQ(kBoundPropertyGameObjectActive, bound.bindType);
    EXPECT_EQ(child, bound.targetObject);
    // The write takes effect but reports false, so for the active state the result does not say
    // whether anything changed.
    EXPECT_FALSE(WriteBoundFloat(bound, 0.0f));
    EXPECT_FALSE(child->IsSelfActive());
    EXPECT_EQ(0.0f, ReadBoundFloat(bound));
    EXPECT_FALSE(WriteBoundFloat(bound, 1.0f));
    EXPECT_TRUE(child->IsSelfActive());

    // The same attribute is refused when the binding carries the root's path hash and the root's
    // own transform.
    BoundProperty onRoot;
    EXPECT_EQ(kAnimationBindingFailed,
              cache.BindFloat(Binding(AnimationBindingClass::kGameObject, "m_IsActive", kRootPathHash),
                              *root->QueryTransform(), onRoot));
    BoundProperty otherAttribute;
    EXPECT_EQ(kAnimationBindingFailed, cache.BindFloat(Binding(AnimationBindingClass::kGameObject, "m_Layer"),
                                                       ChildTransform(), otherAttribute));
    EXPECT_EQ(kBoundPropertyUnbound, onRoot.bindType);
    EXPECT_EQ(kBoundPropertyUnbound, otherAttribute.bindType);
}

// An animator binding answers with the float kind although its record stays unbound and has no
// target. A good result alone therefore does not mean that the record can be written.
TEST_F(BindingCache, UnresolvableBindingsAnswerMinusOneAndStayUnbound)
{
    BoundProperty animator;
    EXPECT_EQ(kAnimatedFloatValueKind,
              cache.BindFloat(Binding(AnimationBindingClass::kAnimator, "Speed"), ChildTransform(), animator));
    EXPECT_EQ(kBoundPropertyUnbound, animator.bindType);
    EXPECT_EQ(nullptr, animator.targetObject);

    // The class and attribute are ones that bind normally, so only the custom type of 200 can make
    // this case fail.
    GenericBinding wideCustom = Binding(BindingProbe::kClassID, "m_Speed");
    wideCustom.customType = 200;
    struct Case
    {
        const char* name;
        GenericBinding binding;
    };
    const Case cases[] = {
        {"missing component", Binding(25, "m_Enabled")},
        {"class past the tables", Binding(60000, "m_Speed")},
        {"custom type past the slots", wideCustom},
        {"script that is no script", Binding(AnimationBindingClass::kMonoBehaviour, "pace")},
    };
    for (const Case& c : cases)
    {
        BoundProperty bound;
        EXPECT_EQ(kAnimationBindingFailed, cache.BindFloat(c.binding, ChildTransform(), bound)) << c.name;
        EXPECT_EQ(kBoundPropertyUnbound, bound.bindType) << c.name;
        EXPECT_EQ(nullptr, bound.targetObject) << c.name;
        // Writing through an unbound record must be harmless and report no change.
        EXPECT_FALSE(WriteBoundFloat(bound, 1.0f)) << c.name;
    }
}

// Bound before the transform changes its parent and written afterwards. A record that kept the
// address of the position value would then write to the old place, so the write has to go through
// the Transform, which is the bound target.
TEST_F(BindingCache, TransformFieldsAreWrittenThroughTheTransformAfterItMoves)
{
    BoundProperty x;
    ASSERT_EQ(kAnimatedFloatValueKind,
              cache.BindFloat(Binding(AnimationBindingClass::kTransform, "m_LocalPosition.x"), ChildTransform(), x));
    EXPECT_EQ(&ChildTransform(), x.targetObject);
    // A new hierarchy moves the transform's values to other arrays.
    Moxel::GameObject& other = MakeGameObject("Other");
    SetParent(ChildTransform(), other.QueryTransform(), false);
    EXPECT_TRUE(WriteBoundFloat(x, 2.5f));
    EXPECT_EQ(2.5f, ChildTransform().GetLocalPosition().x);
    EXPECT_EQ(2.5f, ReadBoundFloat(x));
    EXPECT_FALSE(WriteBoundFloat(x, 2.5f));
}

// The cache finds a binder by class ID together with custom type. The binders are locals while the
// cache belongs to the fixture and outlives them, so these custom types must not be bound or used
// once the test body ends.
TEST_F(BindingCache, CustomBindersGetAPreparedRecord)
{
    RecordingBinder accepting(kAnimatedFloatValueKind);
    RecordingBinder refusing(kAnimationBindingFailed);
    cache.RegisterCustomBinding(BindingProbe::kClassID, 21, &accepting);
    cache.RegisterCustomBinding(BindingProbe::kClassID, 22, &refusing);

    // No probe field has this name, so the binding can succeed only through the binder.
    GenericBinding binding = Binding(BindingProbe::kClassID, "anything");
    binding.customType = 21;
    BoundProperty bound;
    ASSERT_EQ(kAnimatedFloatValueKind, cache.BindFloat(binding, ChildTransform(), bound));
    EXPECT_EQ(probe, accepting.boundTarget);
    // The bind type was already the custom type when BindValue ran, so a binder can rely on it.
    EXPECT_EQ(21, accepting.seenKind);
    EXPECT_EQ(21, bound.bindType);
    EXPECT_EQ(7u, bound.valueHandle);
    EXPECT_EQ(&accepting, bound.customBinding);
    EXPECT_EQ(0.25f, ReadBoundFloat(bound));
    // The value reaches the binder, yet the result is false: SetFloatValue returns nothing that
    // could report a change.
    EXPECT_FALSE(WriteBoundFloat(bound, 0.75f));
    EXPECT_EQ(0.75f, accepting.written);

    binding.customType = 22;
    BoundProperty refused;
    EXPECT_EQ(kAnimationBindingFailed, cache.BindFloat(binding, ChildTransform(), refused));
    // A refusal leaves the caller's record unbound, even though the binder set a handle before
    // answering.
    EXPECT_EQ(kBoundPropertyUnbound, refused.bindType);
    // Nothing is registered for 23, so the binding fails without any binder being asked.
    binding.customType = 23;
    EXPECT_EQ(kAnimationBindingFailed, cache.BindFloat(binding, ChildTransform(), refused));
}

// On success a float binding answers with a value kind and a reference binding with the class ID
// of the field's type, here the Transform's. "m_Enabled" is not among the declared script fields
// and fails.
TEST_F(BindingCache, ScriptFieldsBindNestedFloatsAndTopLevelEngineReferences)
{
    MonoBehaviour& walker = AddScript<Walker>(*child);
    struct Case
    {
        const char* attribute;
        bool isPPtr;
        int result;
    };
    const Case cases[] = {
        {"pace", false, kAnimatedFloatValueKind},
        {"running", false, kAnimatedBoolValueKind},
        {"gait.stride", false, kAnimatedFloatValueKind},
        {"gait.anchor", true, kAnimationBindingFailed},
        {"target", true, AnimationBindingClass::kTransform},
        {"anything", true, kAnimationBindingFailed},
        {"helper", true, kAnimationBindingFailed},
        {"pace", true, kAnimationBindingFailed},
        {"m_Enabled", false, kAnimationBindingFailed},
    };
    for (const Case& c : cases)
    {
        BoundProperty bound;
        const GenericBinding binding = ScriptBinding(walker, c.attribute, c.isPPtr);
        const int result = c.isPPtr ? cache.BindReference(binding, ChildTransform(), bound)
                                    : cache.BindFloat(binding, ChildTransform(), bound);
        EXPECT_EQ(c.result, result) << c.attribute;
        EXPECT_EQ(c.result != kAnimationBindingFailed ? &walker : nullptr, bound.targetObject) << c.attribute;
    }
    BoundProperty stride;
    ASSERT_EQ(kAnimatedFloatValueKind, cache.BindFloat(ScriptBinding(walker, "gait.stride"), ChildTransform(), stride));
    EXPECT_TRUE(WriteBoundFloat(stride, 1.5f));
    // Reads the script instance directly, to show that the write landed in the struct embedded in
    // it.
    EXPECT_EQ(1.5f, InstanceOf<Walker>(walker).gait.stride);
}

TEST_F(BindingCache, AReferenceFieldTakesOnlyObjectsOfItsEngineClass)
{
    MonoBehaviour& walker = AddScript<Walker>(*child);
    BoundProperty target;
    ASSERT_EQ(AnimationBindingClass::kTransform,
              cache.BindReference(ScriptBinding(walker, "target", true), ChildTransform(), target));
    const int32_t rootTransform = root->QueryTransform()->GetInstanceID();
    // References are passed as instance IDs, and a changed one reports true, as a plain field
    // does.
    EXPECT_TRUE(WriteBoundReference(target, rootTransform));
    EXPECT_EQ(rootTransform, ReadBoundReference(target));
    EXPECT_FALSE(WriteBoundReference(target, rootTransform));
    // A game object is no Transform: the field is emptied, not filled with it.
    EXPECT_FALSE(WriteBoundReference(target, root->GetInstanceID()));
    EXPECT_EQ(0, ReadBoundReference(target));
    EXPECT_EQ(nullptr, InstanceOf<Walker>(walker).target.Get());
    // Puts a valid reference back first, so that the clearing below has something to remove.
    EXPECT_TRUE(WriteBoundReference(target, rootTransform));
    // Clearing with ID 0 counts as a change, whereas the object of the wrong class emptied the
    // field and reported none. A caller cannot take false to mean that the field kept its value.
    EXPECT_TRUE(WriteBoundReference(target, 0));
    EXPECT_EQ(0, ReadBoundReference(target));
}

// The Walker on the separate object only lends its script ID. The search runs on the child, which
// holds just a Runner, and must accept it because Runner derives from Walker.
TEST_F(BindingCache, ABaseScriptReachesASubclassAndAPurgeBuildsTablesAgain)
{
    MonoBehaviour& runner = AddScript<Runner>(*child);
    MonoBehaviour& walkerScript = AddScript<Walker>(MakeGameObject("Scripts"));
    BoundProperty pace;
    ASSERT_EQ(kAnimatedFloatValueKind, cache.BindFloat(ScriptBinding(walkerScript, "pace"), ChildTransform(), pace));
    EXPECT_EQ(&runner, pace.targetObject);
    BoundProperty sprint;
    ASSERT_EQ(kAnimatedFloatValueKind, cache.BindFloat(ScriptBinding(runner, "sprint"), ChildTransform(), sprint));
    // Two bindings that name different scripts leave a single table, as both ended on the same
    // Runner component.
    EXPECT_EQ(1u, cache.GetScriptTableCount());

    EXPECT_TRUE(WriteBoundFloat(pace, 3.0f));
    EXPECT_EQ(3.0f, InstanceOf<Runner>(runner).pace);

    cache.PurgeScriptTables();
    EXPECT_EQ(0u, cache.GetScriptTableCount());
    BoundProperty again;
    // The purge drops the tables but not the ability to bind: the same binding succeeds again and
    // brings the count back to one.
    ASSERT_EQ(kAnimatedFloatValueKind, cache.BindFloat(ScriptBinding(runner, "sprint"), ChildTransform(), again));
    EXPECT_EQ(1u, cache.GetScriptTableCount());
}

// The shared cache may already exist when this test runs, so the test creates one only if there is
// none and destroys only what it created.
TEST_F(BindingCache, TheProcessCacheIsPurgedThroughTheGlobalCallbacks)
{
    const bool created = GetPropertyBindingCache() == nullptr;
    if (created)
        CreatePropertyBindingCache();
    PropertyBindingCache& shared = *GetPropertyBindingCache();
    MonoBehaviour& walker = AddScript<Walker>(*child);
    BoundProperty pace;
    ASSERT_EQ(kAnimatedFloatValueKind, shared.BindFloat(ScriptBinding(walker, "pace"), ChildTransform(), pace));
    // Expects exactly one table, so a cache that existed before must hold no script tables when
    // the test starts.
    EXPECT_EQ(1u, shared.GetScriptTableCount());
    // The purge is not called directly; the tables must go through the callback raised before the
    // script domain unloads.
    GetGlobalCallbacks().beforeDomainUnload.Invoke();
    EXPECT_EQ(0u, shared.GetScriptTableCount());
    if (created)
    {
        DestroyPropertyBindingCache();
        EXPECT_EQ(nullptr, GetPropertyBindingCache());
    }
}
}  // namespace
