// Animating a script component's enabled flag: the binding registered with
// the animation module, which curves it accepts, and how curve values
// switch the behaviour.
#include <gtest/gtest.h>

#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
// The animation module present, with the script component's binding made as
// the class's set-up makes it.
class MonoBehaviourPropertyBindingTest : public testing::Test
{
protected:
    // The module is set before the binding is made, because a set-up without a module makes no
    // binding. FindBinding yields null when nothing matches, so the tests assert m_Binding before
    // they use it.
    MonoBehaviourPropertyBindingTest()
    {
        SetIAnimation(&m_Animation);
        InitializeMonoBehaviourAnimationBindingInterface();
        m_Binding = m_Animation.FindBinding(MonoBehaviour::kClassID, MonoBehaviourPropertyBinding::kBindingType);
    }
    ~MonoBehaviourPropertyBindingTest() override
    {
        // The binding is cleaned up while the module is still set. Members are destroyed after
        // this body, so the global pointer is cleared before m_Animation goes, and the next test
        // starts with no module, as IsNotMadeWithoutTheAnimationModule requires.
        CleanupMonoBehaviourAnimationBindingInterface();
        SetIAnimation(nullptr);
    }

    KinetraAnimation m_Animation;
    IAnimationBinding* m_Binding = nullptr;
};
}  // namespace

TEST_F(MonoBehaviourPropertyBindingTest, IsRegisteredOnceForScriptComponentsAsBindingType24)
{
    // Asserted rather than expected, because the next lines index element 0 of the list.
    ASSERT_EQ(1u, m_Animation.GetRegistrations().size());
    EXPECT_EQ(114, m_Animation.GetRegistrations()[0].classID);
    EXPECT_EQ(24, m_Animation.GetRegistrations()[0].bindingType);
    ASSERT_NE(nullptr, m_Binding);
    // A second set-up while the binding exists registers nothing more.
    InitializeMonoBehaviourAnimationBindingInterface();
    EXPECT_EQ(1u, m_Animation.GetRegistrations().size());
}

TEST(MonoBehaviourPropertyBinding, IsNotMadeWithoutTheAnimationModule)
{
    // The first set-up below must run with no module, so the test stops here if an earlier one
    // left a module set.
    ASSERT_EQ(nullptr, GetIAnimation());
    InitializeMonoBehaviourAnimationBindingInterface();
    KinetraAnimation animation;
    SetIAnimation(&animation);
    // Nothing was made before, so this set-up is the first and registers.
    InitializeMonoBehaviourAnimationBindingInterface();
    EXPECT_EQ(1u, animation.GetRegistrations().size());
    // Cleaning up lets a later set-up register again, since one that finds the binding in place
    // registers nothing. The module pointer is cleared next because animation is a local of this
    // test.
    CleanupMonoBehaviourAnimationBindingInterface();
    SetIAnimation(nullptr);
}

TEST_F(MonoBehaviourPropertyBindingTest, BindsOnlyAFloatCurveOnTheEnabledFlag)
{
    ASSERT_NE(nullptr, m_Binding);
    struct Case
    {
        const char* attribute;
        bool isPPtrCurve;
        bool bound;
    };
    // The name must match exactly, case included: m_enabled is refused where m_Enabled binds. The
    // second row has the right name, and the object-reference flag alone turns it down.
    const Case cases[] = {
        {"m_Enabled", false, true},
        {"m_Enabled", true, false},
        {"m_IsActive", false, false},
        {"m_enabled", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        GenericBinding binding;
        EXPECT_EQ(c.bound, m_Binding->ParseAttribute(c.attribute, c.isPPtrCurve ? kAnimationCurveIsPPtr : 0u, binding))
            << c.attribute << " object-reference " << c.isPPtrCurve;
    }
}

TEST_F(MonoBehaviourPropertyBindingTest, SwitchesTheBehaviourByTheCurveValue)
{
    ASSERT_NE(nullptr, m_Binding);
    Moxel::GameObject& gameObject = CreateGameObject("Animated", "Transform", "MonoBehaviour", nullptr);
    auto* behaviour = static_cast<MonoBehaviour*>(gameObject.QueryComponentExactClassID(MonoBehaviour::kClassID));
    ASSERT_NE(nullptr, behaviour);

    GenericBinding binding;
    ASSERT_TRUE(m_Binding->ParseAttribute("m_Enabled", 0u, binding));
    BoundProperty bound;
    EXPECT_EQ(kAnimatedBoolValueKind, m_Binding->BindValue(*behaviour, binding, bound));
    EXPECT_EQ(100001, kAnimatedBoolValueKind);
    // The float calls below take no behaviour argument, so the object to switch is handed over in
    // bound.
    bound.targetObject = behaviour;

    struct Step
    {
        float value;
        bool enabled;
    };
    // The size of the value decides, not its sign, and it must exceed 0.001: 0.001 and -0.001 give
    // false, 0.0011 and -0.0011 give true. The expected states alternate, so each step after the
    // first has to switch the behaviour and a call without effect would show.
    const Step steps[] = {
        {0.0005f, false}, {-0.5f, true}, {0.0f, false}, {0.0011f, true}, {0.001f, false}, {-0.0011f, true},
        {-0.001f, false}, {1.0f, true},
    };
    for (const Step& step : steps)
    {
        m_Binding->SetFloatValue(bound, step.value);
        EXPECT_EQ(step.enabled, behaviour->GetEnabled()) << step.value;
        EXPECT_EQ(step.enabled, behaviour->IsAddedToManager()) << step.value;
        // What is read back is the flag as 1 or 0, not the curve value: after -0.5 is written it
        // is 1.
        EXPECT_EQ(step.enabled ? 1.0f : 0.0f, m_Binding->GetFloatValue(bound)) << step.value;
    }

    // Object references and path conversions are not animated through it.
    m_Binding->SetPPtrValue(bound, behaviour->GetInstanceID());
    EXPECT_EQ(0, m_Binding->GetPPtrValue(bound));
    EXPECT_EQ("", m_Binding->SerializedPropertyPathToCurveAttribute(*behaviour, "m_Enabled"));
    EXPECT_EQ("", m_Binding->CurveAttributeToSerializedPropertyPath(binding));
    DestroyObjectWithChecks(&gameObject, false);
}

TEST(KinetraAnimation, FindsTheLatestBindingForAClassAndType)
{
    KinetraAnimation animation;
    MonoBehaviourPropertyBinding first;
    MonoBehaviourPropertyBinding second;
    animation.RegisterAnimationBinding(114, 24, &first);
    animation.RegisterAnimationBinding(114, 25, &second);
    EXPECT_EQ(&first, animation.FindBinding(114, 24));
    EXPECT_EQ(&second, animation.FindBinding(114, 25));
    EXPECT_EQ(nullptr, animation.FindBinding(115, 24));
    // A repeated class and type pair is added beside the old entry, which makes three
    // registrations, and the lookup now prefers the newer one.
    animation.RegisterAnimationBinding(114, 24, &second);
    EXPECT_EQ(&second, animation.FindBinding(114, 24));
    EXPECT_EQ(3u, animation.GetRegistrations().size());
}
