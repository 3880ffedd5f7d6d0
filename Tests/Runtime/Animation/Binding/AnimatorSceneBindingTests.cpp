// A controller's binding set bound to a live hierarchy and the evaluated
// values written through it: which transform each binding reaches, the
// constant bindings left out, human bones, destroyed targets, the
// notifications of changed properties and the root's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimatorSceneBinding.h"
#include "Runtime/Animation/AnimatorSceneValues.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Animation/Binding/BindingProbe.h"
#include "Tests/Runtime/Animation/ClipBindingFixtures.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"

using namespace clipbindings;

namespace
{
// An avatar whose skeleton nodes have the given path hashes and parents;
// the listed nodes are its human bones.
class TestAvatar
{
public:
    TestAvatar(std::initializer_list<uint32_t> ids, std::initializer_list<int32_t> parents,
               std::initializer_list<int32_t> humanBones = {})
    {
        m_Constant = NewInArena<AvatarConstant>(m_Arena);
        auto* skeleton = NewInArena<Skeleton>(m_Arena);
        skeleton->m_ID.Resize(m_Arena, static_cast<uint32_t>(ids.size()));
        std::copy(ids.begin(), ids.end(), skeleton->m_ID.begin());
        skeleton->m_Node.Resize(m_Arena, static_cast<uint32_t>(parents.size()));
        uint32_t at = 0;
        for (int32_t parent : parents)
            skeleton->m_Node[at++].m_ParentId = parent;
        m_Constant->m_AvatarSkeleton = skeleton;
        if (humanBones.size() == 0)
            return;
        auto* human = NewInArena<Human>(m_Arena);
        auto* humanSkeleton = NewInArena<Skeleton>(m_Arena);
        humanSkeleton->m_Node.Resize(m_Arena, static_cast<uint32_t>(humanBones.size()));
        human->m_Skeleton = humanSkeleton;
        m_Constant->m_Human = human;
        m_Constant->m_HumanSkeletonIndexArray.Resize(m_Arena, static_cast<uint32_t>(humanBones.size()));
        std::copy(humanBones.begin(), humanBones.end(), m_Constant->m_HumanSkeletonIndexArray.begin());
        m_Constant->m_HumanSkeletonReverseIndexArray.Resize(m_Arena, static_cast<uint32_t>(ids.size()));
        std::fill(m_Constant->m_HumanSkeletonReverseIndexArray.begin(),
                  m_Constant->m_HumanSkeletonReverseIndexArray.end(), -1);
        int32_t bone = 0;
        for (int32_t node : humanBones)
            if (node >= 0 && static_cast<uint32_t>(node) < ids.size())
                m_Constant->m_HumanSkeletonReverseIndexArray[static_cast<uint32_t>(node)] = bone++;
    }
    const AvatarConstant& Get() const { return *m_Constant; }

private:
    memory::ChainedAllocator m_Arena{4096};
    AvatarConstant* m_Constant = nullptr;
};

// Node name hashes, looked up by name ID in optimized mode.
void SetNameIDs(const AvatarConstant& avatar, memory::Allocator& arena, std::initializer_list<uint32_t> ids)
{
    auto& names = const_cast<AvatarConstant&>(avatar).m_SkeletonNameIDArray;
    names.Resize(arena, static_cast<uint32_t>(ids.size()));
    std::copy(ids.begin(), ids.end(), names.begin());
}

class AnimatorScene : public DeliveryTest
{
protected:
    AnimatorScene()
    {
        if (Object::ClassIDToClassInfo(BindingProbe::kClassID) == nullptr)
            RegisterClassInfoOf<BindingProbe>();
        Object::RunClassRegistration();
        if (GetPropertyBindingCache() == nullptr)
        {
            CreatePropertyBindingCache();
            m_OwnsCache = true;
        }
        root = &MakeGameObject("Root");
        arm = &Child("Arm", *root);
        leg = &Child("Leg", *root);
    }
    ~AnimatorScene() override
    {
        DestroyAnimatorSceneBinding(scene, allocator);
        DestroyClipBindingSet(set, allocator);
        if (m_OwnsCache)
            DestroyPropertyBindingCache();
    }

    Moxel::GameObject& Child(const char* name, Moxel::GameObject& parent)
    {
        Moxel::GameObject& child = MakeGameObject(name);
        SetParent(*child.QueryTransform(), parent.QueryTransform(), false);
        return child;
    }
    static uint32_t Path(const char* path) { return ComputeBindingHash(path); }
    Transform& RootTransform() { return *root->QueryTransform(); }

    AnimatorSceneBinding& Bind(std::vector<ClipBindingSource> clips, bool optimize = false,
                               const AvatarConstant* avatar = nullptr)
    {
        set = CreateClipBindingSet(controller.Get(), clips, allocator);
        scene = BindAnimatorScene(*set, RootTransform(), avatar != nullptr ? *avatar : m_NoAvatar.Get(),
                                  *controller.Get(), optimize, allocator);
        return *scene;
    }

    memory::KinetraAllocator allocator{kMemAnimationId};
    TestController controller;
    ClipBindingSet* set = nullptr;
    AnimatorSceneBinding* scene = nullptr;
    Moxel::GameObject* root = nullptr;
    Moxel::GameObject* arm = nullptr;
    Moxel::GameObject* leg = nullptr;

private:
    TestAvatar m_NoAvatar{{}, {}};
    bool m_OwnsCache = false;
};

// A value array shaped by the scene binding's value set.
class Values
{
public:
    explicit Values(const AnimatorSceneBinding& scene)
    {
        m_Values = MakeValueArray(*scene.valueSet->values, m_Allocator);
    }
    ~Values() { FreeValueArray(m_Values, m_Allocator); }
    ValueArray& operator*() { return *m_Values; }
    ValueArray* operator->() { return m_Values; }

private:
    memory::KinetraAllocator m_Allocator{kMemAnimationId};
    ValueArray* m_Values = nullptr;
};

TEST_F(AnimatorScene, PathsTakeTheFirstOfTwoSameNamedChildren)
{
    Moxel::GameObject& second = Child("Arm", *root);
    TestClip clip(3, {}, {TransformCurveBinding(Path("Arm"), kTransformBindingPosition)});
    AnimatorSceneBinding& bound = Bind({clip.Source()});
    ASSERT_EQ(1u, bound.transformCount);
    EXPECT_EQ(arm->QueryTransform(), bound.transforms[0].targetObject);
    EXPECT_NE(second.QueryTransform(), bound.transforms[0].targetObject);
    const std::vector<TransformPathEntry> paths = CollectTransformPaths(RootTransform(), AvatarConstant(), true);
    ASSERT_EQ(4u, paths.size());
    EXPECT_EQ(kRootPathHash, paths[0].pathHash);
    EXPECT_EQ(Path("Arm"), paths[1].pathHash);
}

TEST_F(AnimatorScene, HumanBonesAreNotMovedByTransformCurves)
{
    const TestAvatar avatar({kRootPathHash, Path("Arm"), Path("Leg")}, {-1, 0, 0}, {1});
    TestClip clip(6, {},
                  {TransformCurveBinding(Path("Arm"), kTransformBindingPosition),
                   TransformCurveBinding(Path("Leg"), kTransformBindingPosition)});
    AnimatorSceneBinding& bound = Bind({clip.Source()}, false, &avatar.Get());
    ASSERT_EQ(2u, bound.transformCount);
    // Bindings of one attribute are in path hash order.
    const uint32_t armIndex = Path("Arm") < Path("Leg") ? 0 : 1;
    const uint32_t legIndex = 1 - armIndex;
    EXPECT_EQ(nullptr, bound.transforms[armIndex].targetObject);
    EXPECT_EQ(leg->QueryTransform(), bound.transforms[legIndex].targetObject);
    // The arm still maps to its node's value, which the human pose writes.
    EXPECT_EQ(static_cast<int32_t>(armIndex), bound.valueSet->skeletonMap[1].position);

    Values values(bound);
    values->m_PositionValues[armIndex] = {5, 0, 0, 0};
    values->m_PositionValues[legIndex] = {0, 7, 0, 0};
    ApplyTransformValues(bound, *values, RootTransform());
    EXPECT_EQ(0.0f, arm->QueryTransform()->GetLocalPosition().x);
    EXPECT_EQ(7.0f, leg->QueryTransform()->GetLocalPosition().y);
}

TEST_F(AnimatorScene, ConstantsEqualToTheSceneAreLeftOutAfterTheLastThatDiffers)
{
    leg->QueryTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    arm->QueryTransform()->SetLocalPosition(Vector3f(4, 5, 6));
    struct Case
    {
        const char* name;
        std::vector<float> armValues;
        const char* legPath;
        uint32_t bound;
        bool match;
    };
    const Case cases[] = {
        {"both equal", {4, 5, 6}, "Leg", 0, true},
        {"arm differs, leg equal after it", {4, 5, 6.5f}, "Leg", 1, false},
        {"missing leg never counts", {4, 5, 6}, "Gone", 0, true},
    };
    for (const Case& c : cases)
    {
        // Sorted by path hash inside one attribute: order the two by their hashes.
        const uint32_t armPath = Path("Arm");
        const uint32_t legPath = Path(c.legPath);
        const bool armFirst = armPath < legPath;
        std::vector<float> constants;
        const std::vector<float> legValues = {1, 2, 3};
        for (const std::vector<float>* values :
             {armFirst ? &c.armValues : &legValues, armFirst ? &legValues : &c.armValues})
            constants.insert(constants.end(), values->begin(), values->end());
        TestClip clip(0, {constants[0], constants[1], constants[2], constants[3], constants[4], constants[5]},
                      {TransformCurveBinding(armFirst ? armPath : legPath, kTransformBindingPosition),
                       TransformCurveBinding(armFirst ? legPath : armPath, kTransformBindingPosition)});
        AnimatorSceneBinding& bound = Bind({clip.Source()}, true);
        const uint32_t expected = c.bound == 1 && !armFirst ? 2u : c.bound;
        EXPECT_EQ(expected, bound.transformCount) << c.name;
        EXPECT_EQ(c.match, bound.constantsMatch) << c.name;
        EXPECT_EQ(expected, bound.valueSet->values->m_ValueArray.size()) << c.name;
        DestroyAnimatorSceneBinding(scene, allocator);
        DestroyClipBindingSet(set, allocator);
        scene = nullptr;
        set = nullptr;
    }
}

TEST_F(AnimatorScene, ChangedPropertiesNotifyTheirObjectOncePerRun)
{
    auto& first = *static_cast<BindingProbe*>(AddComponent(*arm, BindingProbe::kClassID, nullptr));
    auto& second = *static_cast<BindingProbe*>(AddComponent(*leg, BindingProbe::kClassID, nullptr));
    const uint32_t speed = ComputeBindingHash("m_Speed");
    const uint32_t visible = ComputeBindingHash("m_Visible");
    // In binding order: the arm's two fields, then the leg's one, whatever the paths' hashes.
    TestClip clip(3, {},
                  {FloatCurveBinding(Path("Arm"), speed, BindingProbe::kClassID),
                   FloatCurveBinding(Path("Arm"), visible, BindingProbe::kClassID),
                   FloatCurveBinding(Path("Leg"), speed, BindingProbe::kClassID)});
    AnimatorSceneBinding& bound = Bind({clip.Source()});
    ASSERT_EQ(3u, bound.floatCount);
    Values values(bound);
    // Defaults are the scene's values.
    EXPECT_EQ(0.0f, bound.valueSet->defaults->m_FloatValues[0]);

    for (uint32_t i = 0; i < 3; ++i)
        values->m_FloatValues[i] = 1.0f;
    ApplyFloatValues(bound, *values);
    EXPECT_EQ(1, first.m_AnimatedAwakes);
    EXPECT_EQ(1, second.m_AnimatedAwakes);
    EXPECT_TRUE(first.m_Visible);
    ApplyFloatValues(bound, *values);
    EXPECT_EQ(1, first.m_AnimatedAwakes);

    // A bool going 0 to 1 alone notifies once, in the frame of the change.
    first.m_Visible = false;
    ApplyFloatValues(bound, *values);
    EXPECT_EQ(2, first.m_AnimatedAwakes);
    EXPECT_EQ(1, second.m_AnimatedAwakes);
}

TEST_F(AnimatorScene, PropertiesOnATBThenAAgainNotifyATwice)
{
    auto& a = *static_cast<BindingProbe*>(AddComponent(*arm, BindingProbe::kClassID, nullptr));
    auto& b = *static_cast<BindingProbe*>(AddComponent(*leg, BindingProbe::kClassID, nullptr));
    ClipBindingSet handMade;
    GenericBinding bindings[3] = {
        FloatCurveBinding(Path("Arm"), ComputeBindingHash("m_Speed"), BindingProbe::kClassID),
        FloatCurveBinding(Path("Leg"), ComputeBindingHash("m_Speed"), BindingProbe::kClassID),
        FloatCurveBinding(Path("Arm"), ComputeBindingHash("m_Color.r"), BindingProbe::kClassID)};
    handMade.floatBindingCount = 3;
    handMade.floatBindings = bindings;
    AnimatorSceneBinding* bound =
        BindAnimatorScene(handMade, RootTransform(), AvatarConstant(), *controller.Get(), false, allocator);
    ASSERT_EQ(3u, bound->floatCount);
    memory::KinetraAllocator values{kMemAnimationId};
    ValueArrayConstant* constant = MakeValueArrayConstant(kFloatValueType, 3, values);
    ValueArray* evaluated = MakeValueArray(*constant, values);
    for (uint32_t i = 0; i < 3; ++i)
        evaluated->m_FloatValues[i] = 0.5f;
    ApplyFloatValues(*bound, *evaluated);
    EXPECT_EQ(2, a.m_AnimatedAwakes);
    EXPECT_EQ(1, b.m_AnimatedAwakes);
    FreeValueArray(evaluated, values);
    FreeValueArrayConstant(constant, values);
    DestroyAnimatorSceneBinding(bound, allocator);
}

// Transform bindings in a hand-made order: each transform's values are
// written as a walk over the bindings in order would write them, every
// binding counting in its attribute's index, bound or not.
TEST_F(AnimatorScene, TransformValuesLandAsABindingByBindingWalkWouldWriteThem)
{
    const uint32_t P = kTransformBindingPosition, R = kTransformBindingRotation, S = kTransformBindingScale;
    TransformBinding bindings[] = {
        {Path("Arm"), P},    // position 0
        {Path("Leg"), R},    // rotation 0
        {Path("Gone"), P},   // position 1, bound to nothing
        {Path("Arm"), R},    // rotation 1
        {kRootPathHash, P},  // position 2, the root's: not written here
        {Path("Arm"), P},    // position 3: bound twice, written after position 0
        {Path("Leg"), S},    // scale 0
    };
    ClipBindingSet handMade;
    handMade.transformBindingCount = 7;
    handMade.animatedTransformCount = 7;
    handMade.transformBindings = bindings;
    AnimatorSceneBinding* bound =
        BindAnimatorScene(handMade, RootTransform(), AvatarConstant(), *controller.Get(), false, allocator);
    ASSERT_NE(nullptr, bound);
    Transform& armTransform = *arm->QueryTransform();
    Transform& legTransform = *leg->QueryTransform();
    armTransform.SetLocalRotation(Quaternionf(0, 1, 0, 0));
    SendPendingTransformChanges(RootTransform());

    math::float4 positions[4] = {{1, 0, 0, 0}, {9, 9, 9, 0}, {7, 7, 7, 0}, {0, 0, 0, 0}};
    math::float4 rotations[2] = {{0, 3, 0, 0}, {0, 0, 0, 0}};
    math::float4 scales[1] = {{2, 2, 2, 1}};
    ValueArray values;
    values.m_PositionValues.count = 4;
    values.m_PositionValues.data = positions;
    values.m_QuaternionValues.count = 2;
    values.m_QuaternionValues.data = rotations;
    values.m_ScaleValues.count = 1;
    values.m_ScaleValues.data = scales;
    ApplyTransformValues(*bound, values, RootTransform());
    // The second position returns the arm to where it was; the first moved it.
    EXPECT_EQ(Vector3f(0, 0, 0), armTransform.GetLocalPosition());
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), armTransform.GetLocalRotation());
    EXPECT_EQ(kPositionChanged | kRotationChanged, armTransform.GetPendingChanges());
    EXPECT_EQ(Vector3f(0, 0, 0), legTransform.GetLocalPosition());
    EXPECT_EQ(Quaternionf(0, 1, 0, 0), legTransform.GetLocalRotation());
    EXPECT_EQ(Vector3f(2, 2, 2), legTransform.GetLocalScale());
    EXPECT_EQ(kUniformScaleTransform, legTransform.GetLocalTransformType());
    EXPECT_EQ(kRotationChanged | kScaleChanged, legTransform.GetPendingChanges());
    EXPECT_EQ(Vector3f(0, 0, 0), RootTransform().GetLocalPosition());
    EXPECT_EQ(0, RootTransform().GetPendingChanges());

    // Values an evaluation does not hold are not written.
    SendPendingTransformChanges(RootTransform());
    positions[3] = {5, 0, 0, 0};
    rotations[0] = {1, 0, 0, 0};
    values.m_QuaternionValues.count = 1;
    values.m_ScaleValues.count = 0;
    scales[0] = {3, 3, 3, 1};
    ApplyTransformValues(*bound, values, RootTransform());
    EXPECT_EQ(Vector3f(5, 0, 0), armTransform.GetLocalPosition());
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), armTransform.GetLocalRotation());
    EXPECT_EQ(kPositionChanged, armTransform.GetPendingChanges());
    EXPECT_EQ(Quaternionf(1, 0, 0, 0), legTransform.GetLocalRotation());
    EXPECT_EQ(Vector3f(2, 2, 2), legTransform.GetLocalScale());
    EXPECT_EQ(kRotationChanged, legTransform.GetPendingChanges());
    DestroyAnimatorSceneBinding(bound, allocator);
}

// Two like trees, one written by ApplyTransformValues and one by a walk
// over its bindings through the transforms' own silent setters, changed
// alike between frames: grown, re-parented inside and out of the tree,
// ordered, a bound transform destroyed. Every frame leaves both alike.
class AnimatorSceneWalk : public AnimatorScene
{
protected:
    static constexpr uint32_t P = kTransformBindingPosition, R = kTransformBindingRotation, S = kTransformBindingScale;
    void ExpectWritesMatchTheWalk(std::vector<TransformBinding> bindings);
};

// Scales, a transform bound twice for one attribute, a missing path and
// the root among the bindings.
TEST_F(AnimatorSceneWalk, MixedTransformWritesMatchTheWalkAfterTheHierarchyChanges)
{
    ExpectWritesMatchTheWalk({
        {Path("Arm"), P},
        {Path("Arm"), R},
        {Path("Arm/Hand"), P},
        {Path("Arm/Hand"), R},
        {Path("Leg"), R},
        {Path("Leg"), S},
        {Path("Tail"), P},
        {Path("Tail"), R},
        {Path("Gone"), P},
        {kRootPathHash, R},
        {Path("Leg"), P},
        {Path("Leg"), P},
        {Path("Arm/Hand"), S},
        {Path("Head"), R},
    });
}

// Only positions and rotations, each transform once: the writes go four at a time.
TEST_F(AnimatorSceneWalk, PositionAndRotationWritesMatchTheWalkAfterTheHierarchyChanges)
{
    ExpectWritesMatchTheWalk({
        {Path("Arm"), P},
        {Path("Arm"), R},
        {Path("Arm/Hand"), P},
        {Path("Arm/Hand"), R},
        {Path("Leg"), P},
        {Path("Leg"), R},
        {Path("Tail"), P},
        {Path("Tail"), R},
        {Path("Head"), P},
        {Path("Head"), R},
        {kRootPathHash, P},
    });
}

void AnimatorSceneWalk::ExpectWritesMatchTheWalk(std::vector<TransformBinding> bindings)
{
    constexpr int kRoot = 0, kArm = 1, kHand = 2, kLeg = 3, kTail = 4, kHead = 5, kNodes = 6;
    struct Tree
    {
        Moxel::GameObject* nodes[kNodes];
        Transform& Root() const { return *nodes[0]->QueryTransform(); }
        Transform* At(int i) const { return nodes[i] != nullptr ? nodes[i]->QueryTransform() : nullptr; }
    };
    auto makeTree = [&](const char* rootName) {
        Tree tree{};
        tree.nodes[kRoot] = &MakeGameObject(rootName);
        tree.nodes[kArm] = &Child("Arm", *tree.nodes[kRoot]);
        tree.nodes[kHand] = &Child("Hand", *tree.nodes[kArm]);
        tree.nodes[kLeg] = &Child("Leg", *tree.nodes[kRoot]);
        tree.nodes[kTail] = &Child("Tail", *tree.nodes[kRoot]);
        tree.nodes[kHead] = &Child("Head", *tree.nodes[kRoot]);
        return tree;
    };
    Tree written = makeTree("Written");
    Tree walked = makeTree("Walked");

    ClipBindingSet handMade;
    handMade.transformBindingCount = static_cast<uint32_t>(bindings.size());
    handMade.animatedTransformCount = handMade.transformBindingCount;
    handMade.transformBindings = bindings.data();
    AnimatorSceneBinding* bound =
        BindAnimatorScene(handMade, written.Root(), AvatarConstant(), *controller.Get(), false, allocator);
    AnimatorSceneBinding* walkedBinding =
        BindAnimatorScene(handMade, walked.Root(), AvatarConstant(), *controller.Get(), false, allocator);
    ASSERT_NE(nullptr, bound);
    ASSERT_NE(nullptr, walkedBinding);

    // The walk's writes in binding order, each attribute's value index
    // running over the bindings.
    struct WalkedWrite
    {
        Transform* transform;
        uint32_t attribute;
        int32_t index;
    };
    std::vector<WalkedWrite> walk;
    int32_t running[3] = {};
    for (uint32_t i = 0; i < walkedBinding->transformCount; ++i)
    {
        const BoundProperty& property = walkedBinding->transforms[i];
        const int32_t index = running[property.bindType - P]++;
        auto* transform = static_cast<Transform*>(property.targetObject);
        if (transform != nullptr && transform != &walked.Root())
            walk.push_back({transform, static_cast<uint32_t>(property.bindType), index});
    }
    auto walkValues = [&](const ValueArray& values) {
        for (const WalkedWrite& write : walk)
        {
            const uint32_t index = static_cast<uint32_t>(write.index);
            if (write.attribute == P && index < values.m_PositionValues.size())
            {
                const math::float4& p = values.m_PositionValues[index];
                write.transform->SetLocalPositionWithoutNotification(Vector3f(p.x, p.y, p.z));
            }
            else if (write.attribute == R && index < values.m_QuaternionValues.size())
                write.transform->SetLocalRotationWithoutNotification(
                    NormalizeAnimatedRotation(values.m_QuaternionValues[index]));
            else if (write.attribute == S && index < values.m_ScaleValues.size())
            {
                const math::float4& s = values.m_ScaleValues[index];
                write.transform->SetLocalScaleWithoutNotification(Vector3f(s.x, s.y, s.z));
                write.transform->RecalculateTransformType();
            }
        }
    };
    auto expectAlike = [&](const char* step) {
        for (int node = kRoot; node < kNodes; ++node)
        {
            const Transform* a = written.At(node);
            const Transform* b = walked.At(node);
            ASSERT_EQ(a == nullptr, b == nullptr) << step;
            if (a == nullptr)
                continue;
            EXPECT_EQ(b->GetLocalPosition(), a->GetLocalPosition()) << step << ", node " << node;
            EXPECT_EQ(b->GetLocalRotation(), a->GetLocalRotation()) << step << ", node " << node;
            EXPECT_EQ(b->GetLocalScale(), a->GetLocalScale()) << step << ", node " << node;
            EXPECT_EQ(b->GetLocalTransformType(), a->GetLocalTransformType()) << step << ", node " << node;
            EXPECT_EQ(b->GetPendingChanges(), a->GetPendingChanges()) << step << ", node " << node;
        }
    };

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Rotation value indexes, in the bindings' order: the hand's is the
    // second; one past the last changes none.
    constexpr int kHandRotation = 1, kNoRotation = 6;
    struct Step
    {
        const char* name;
        std::function<void(Tree&)> change;
        // Values held of each attribute; fewer leave the later bindings unwritten.
        uint32_t positionCount, rotationCount, scaleCount;
        // The last frame's values, but for this rotation; -1 for a new frame.
        int turned = -1;
    };
    const Step steps[] = {
        {"as bound", [](Tree&) {}, 6, 6, 2},
        {"the same values again", [](Tree&) {}, 6, 6, 2, kNoRotation},
        {"a child added below a bound transform", [&](Tree& tree) { Child("Finger", *tree.nodes[kHand]); }, 6, 6, 2},
        {"a bound transform re-parented inside the tree",
         [](Tree& tree) { SetParent(*tree.At(kLeg), tree.At(kArm), false); }, 6, 6, 2},
        {"a bound transform moved out of the tree", [](Tree& tree) { SetParent(*tree.At(kTail), nullptr, false); }, 6,
         6, 2},
        {"fewer values held", [](Tree&) {}, 2, 3, 0},
        {"moved back", [](Tree& tree) { SetParent(*tree.At(kTail), &tree.Root(), true); }, 6, 6, 2},
        {"the tree ordered", [](Tree& tree) { tree.Root().OrderHierarchy(); }, 6, 6, 2},
        // Below the arm, which the last changes left marked as an invalid subtree.
        {"only the hand turns", [](Tree&) {}, 6, 6, 2, kHandRotation},
        {"a bound transform destroyed",
         [](Tree& tree) {
             DestroyGameObjectHierarchy(*tree.nodes[kHand]);
             tree.nodes[kHand] = nullptr;
         },
         6, 6, 2},
    };
    math::float4 positions[6], rotations[6], scales[2];
    ValueArray values;
    values.m_PositionValues.data = positions;
    values.m_QuaternionValues.data = rotations;
    values.m_ScaleValues.data = scales;
    int frame = 0;
    for (const Step& step : steps)
    {
        Transform* hand = walked.At(kHand);
        step.change(written);
        step.change(walked);
        if (walked.At(kHand) != hand)
            walk.erase(std::remove_if(walk.begin(), walk.end(),
                                      [&](const WalkedWrite& write) { return write.transform == hand; }),
                       walk.end());
        // Each frame's values differ from the last; among the rotations a
        // zero and a NaN one.
        if (step.turned < 0)
            ++frame;
        const float f = static_cast<float>(frame);
        for (int i = 0; i < 6; ++i)
            positions[i] = {f + i, 0.5f * i, -f, 0};
        for (int i = 0; i < 6; ++i)
            rotations[i] = {0.1f * f, 2.0f - i, 0.25f * i, 1};
        rotations[frame % 6] = {0, 0, 0, 0};
        rotations[(frame + 2) % 6] = {kNaN, 0, 0, 1};
        if (step.turned >= 0 && step.turned < 6)
            rotations[step.turned] = {0.5f, -0.5f, 0.5f, 0.5f};
        scales[0] = {1 + f, 1 + f, 1 + f, 0};
        scales[1] = {-1, 2, f, 0};
        values.m_PositionValues.count = step.positionCount;
        values.m_QuaternionValues.count = step.rotationCount;
        values.m_ScaleValues.count = step.scaleCount;

        ApplyTransformValues(*bound, values, written.Root());
        walkValues(values);
        expectAlike(step.name);
        SendPendingTransformChanges(written.Root());
        SendPendingTransformChanges(walked.Root());
        if (Transform* tail = written.At(kTail); tail->GetParent() == nullptr)
        {
            SendPendingTransformChanges(*tail);
            SendPendingTransformChanges(*walked.At(kTail));
        }
        expectAlike(step.name);
    }
    for (int node = kRoot; node < kNodes; ++node)
    {
        if (written.At(node) != nullptr)
        {
            EXPECT_EQ(walked.At(node)->GetPosition(), written.At(node)->GetPosition()) << "node " << node;
        }
    }
    DestroyAnimatorSceneBinding(bound, allocator);
    DestroyAnimatorSceneBinding(walkedBinding, allocator);
}

// Float fields of one object written as a block whatever the bindings'
// order, and the fields that cannot be: the same field twice, a value array
// shorter than the bindings. Notifications follow the floats' own equality.
TEST_F(AnimatorScene, FloatFieldsTakeTheirOwnValuesInAnyBindingOrder)
{
    auto& onArm = *static_cast<BindingProbe*>(AddComponent(*arm, BindingProbe::kClassID, nullptr));
    auto& onLeg = *static_cast<BindingProbe*>(AddComponent(*leg, BindingProbe::kClassID, nullptr));
    auto channel = [&](const char* path, const char* attribute) {
        return FloatCurveBinding(Path(path), ComputeBindingHash(attribute), BindingProbe::kClassID);
    };
    GenericBinding bindings[] = {
        channel("Arm", "m_Color.b"), channel("Arm", "m_Color.r"), channel("Arm", "m_Color.a"),
        channel("Arm", "m_Color.g"), channel("Leg", "m_Color.g"), channel("Leg", "m_Color.g"),
    };
    ClipBindingSet handMade;
    handMade.floatBindingCount = 6;
    handMade.floatBindings = bindings;
    AnimatorSceneBinding* bound =
        BindAnimatorScene(handMade, RootTransform(), AvatarConstant(), *controller.Get(), false, allocator);
    ASSERT_NE(nullptr, bound);
    ASSERT_EQ(6u, bound->floatCount);

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    float floats[6] = {3, 1, 4, 2, 5, 6};
    ValueArray values;
    values.m_FloatValues.count = 6;
    values.m_FloatValues.data = floats;
    ApplyFloatValues(*bound, values);
    EXPECT_EQ(1.0f, onArm.m_Color.r);
    EXPECT_EQ(2.0f, onArm.m_Color.g);
    EXPECT_EQ(3.0f, onArm.m_Color.b);
    EXPECT_EQ(4.0f, onArm.m_Color.a);
    EXPECT_EQ(6.0f, onLeg.m_Color.g);
    EXPECT_EQ(1, onArm.m_AnimatedAwakes);
    EXPECT_EQ(1, onLeg.m_AnimatedAwakes);

    struct Step
    {
        const char* name;
        float floats[6];
        uint32_t floatCount;
        int armAwakes;
        int legAwakes;
    };
    const Step steps[] = {
        // The leg's field goes to 5 and back to 6 each time.
        {"the same values", {3, 1, 4, 2, 5, 6}, 6, 1, 2},
        {"-0 after 0 is no change", {0, 0, 0, 0, 0, 0}, 6, 2, 3},
        {"", {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f}, 6, 2, 3},
        {"NaN always changes", {kNaN, 0, 0, 0, 0, kNaN}, 6, 3, 4},
        {"", {kNaN, 0, 0, 0, 0, kNaN}, 6, 4, 5},
        {"only the values held", {7, 8, 9, 9, 9, 9}, 2, 5, 5},
    };
    for (const Step& step : steps)
    {
        std::copy(std::begin(step.floats), std::end(step.floats), floats);
        values.m_FloatValues.count = step.floatCount;
        ApplyFloatValues(*bound, values);
        EXPECT_EQ(step.armAwakes, onArm.m_AnimatedAwakes) << step.name;
        EXPECT_EQ(step.legAwakes, onLeg.m_AnimatedAwakes) << step.name;
    }
    EXPECT_EQ(8.0f, onArm.m_Color.r);
    EXPECT_EQ(7.0f, onArm.m_Color.b);
    EXPECT_EQ(0.0f, onArm.m_Color.g);
    EXPECT_EQ(0.0f, onArm.m_Color.a);
    EXPECT_TRUE(std::isnan(onLeg.m_Color.g));
    DestroyAnimatorSceneBinding(bound, allocator);
}

TEST_F(AnimatorScene, ADestroyedTargetUnbindsAndKeepsTheOthersIndexes)
{
    auto* probe = static_cast<BindingProbe*>(AddComponent(*arm, BindingProbe::kClassID, nullptr));
    TestClip clip(7, {},
                  {FloatCurveBinding(Path("Arm"), ComputeBindingHash("m_Speed"), BindingProbe::kClassID),
                   TransformCurveBinding(Path("Arm"), kTransformBindingPosition),
                   TransformCurveBinding(Path("Leg"), kTransformBindingPosition)});
    const bool armFirst = Path("Arm") < Path("Leg");
    AnimatorSceneBinding& bound = Bind({clip.Source()});
    ASSERT_EQ(1u, bound.floatCount);
    ASSERT_EQ(2u, bound.transformCount);
    DestroyObjectWithChecks(probe, true);
    EXPECT_EQ(kBoundPropertyUnbound, bound.floats[0].bindType);
    EXPECT_EQ(nullptr, bound.floats[0].targetObject);

    Values values(bound);
    values->m_FloatValues[0] = 3.0f;
    values->m_PositionValues[0] = {1, 0, 0, 0};
    values->m_PositionValues[1] = {2, 0, 0, 0};
    // The arm's transform goes as well: the leg still takes its own value.
    DestroyGameObjectHierarchy(*arm);
    arm = nullptr;
    ApplyFloatValues(bound, *values);
    ApplyTransformValues(bound, *values, RootTransform());
    EXPECT_EQ(armFirst ? 2.0f : 1.0f, leg->QueryTransform()->GetLocalPosition().x);
}

TEST_F(AnimatorScene, RootMotionLeavesTheRootsPositionAndRotationButNotItsScale)
{
    TestClip clip(10, {},
                  {TransformCurveBinding(kRootPathHash, kTransformBindingPosition),
                   TransformCurveBinding(kRootPathHash, kTransformBindingRotation),
                   TransformCurveBinding(kRootPathHash, kTransformBindingScale)});
    AnimatorSceneBinding& bound = Bind({clip.Source()});
    EXPECT_EQ(0, bound.rootPositionIndex);
    EXPECT_EQ(0, bound.rootScaleIndex);
    Values values(bound);
    values->m_PositionValues[0] = {1, 2, 3, 0};
    values->m_QuaternionValues[0] = {0, 0.7071068f, 0, 0.7071068f};
    values->m_ScaleValues[0] = {2, 2, 2, 1};
    EXPECT_TRUE(HasRootTransformValues(bound, true));
    ApplyRootTransformValues(bound, *values, RootTransform(), true);
    EXPECT_EQ(Vector3f(0, 0, 0), RootTransform().GetLocalPosition());
    EXPECT_EQ(0.0f, RootTransform().GetLocalRotation().y);
    EXPECT_EQ(Vector3f(2, 2, 2), RootTransform().GetLocalScale());
    ApplyRootTransformValues(bound, *values, RootTransform(), false);
    EXPECT_EQ(Vector3f(1, 2, 3), RootTransform().GetLocalPosition());
    EXPECT_EQ(0, RootTransform().GetPendingChanges());
}

TEST_F(AnimatorScene, RotationsTooShortToNormaliseWriteTheIdentity)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        math::float4 rotation;
        Quaternionf expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, Quaternionf(0, 0, 0, 1)},    {{1e-6f, 0, 0, 0}, Quaternionf(0, 0, 0, 1)},
        {{kNaN, 0, 0, 1}, Quaternionf(0, 0, 0, 1)}, {{0, 0, 0, 2}, Quaternionf(0, 0, 0, 1)},
        {{0, 3, 0, 0}, Quaternionf(0, 1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        const Quaternionf q = NormalizeAnimatedRotation(c.rotation);
        EXPECT_EQ(c.expected.x, q.x) << c.rotation.x;
        EXPECT_EQ(c.expected.y, q.y) << c.rotation.x;
        EXPECT_EQ(c.expected.w, q.w) << c.rotation.x;
    }
    TestClip clip(4, {}, {TransformCurveBinding(Path("Arm"), kTransformBindingRotation)});
    AnimatorSceneBinding& bound = Bind({clip.Source()});
    Values values(bound);
    values->m_QuaternionValues[0] = {0, 0, 0, 0};
    arm->QueryTransform()->SetLocalRotation(Quaternionf(0, 1, 0, 0));
    ApplyTransformValues(bound, *values, RootTransform());
    EXPECT_EQ(1.0f, arm->QueryTransform()->GetLocalRotation().w);
    EXPECT_TRUE(std::isfinite(arm->QueryTransform()->GetPosition().x));
}

TEST_F(AnimatorScene, AnUnchangedValueLeavesTheTransformUnflagged)
{
    TestClip clip(3, {}, {TransformCurveBinding(Path("Arm"), kTransformBindingPosition)});
    AnimatorSceneBinding& bound = Bind({clip.Source()});
    arm->QueryTransform()->SetLocalPosition(Vector3f(1, 1, 1));
    SendPendingTransformChanges(RootTransform());
    Values values(bound);
    values->m_PositionValues[0] = {1.000001f, 1, 1, 0};
    ApplyTransformValues(bound, *values, RootTransform());
    EXPECT_EQ(0, arm->QueryTransform()->GetPendingChanges());
    values->m_PositionValues[0] = {1.1f, 1, 1, 0};
    ApplyTransformValues(bound, *values, RootTransform());
    EXPECT_EQ(kPositionChanged, arm->QueryTransform()->GetPendingChanges());
    SendPendingTransformChanges(RootTransform());
    EXPECT_EQ(0, arm->QueryTransform()->GetPendingChanges());
}

TEST_F(AnimatorScene, SkeletonIndexesFromFilesAreCheckedAndCyclesEnd)
{
    // Node 1's parent is 2 and 2's is 1; the hips (node 1) walk up forever without the bound.
    const TestAvatar avatar({kRootPathHash, Path("Arm"), Path("Leg")}, {-1, 2, 1}, {1, 7, -3});
    SkeletonTransformBinding* skeleton = BindSkeletonTransforms(RootTransform(), avatar.Get(), allocator);
    ASSERT_NE(nullptr, skeleton);
    ASSERT_EQ(3u, skeleton->nodeCount);
    EXPECT_EQ(nullptr, skeleton->nodes[0]);
    EXPECT_EQ(arm->QueryTransform(), skeleton->nodes[1]);
    EXPECT_EQ(leg->QueryTransform(), skeleton->nodes[2]);
    EXPECT_EQ(kPositionChanged | kRotationChanged, skeleton->changeMask);

    math::xform pose[3];
    pose[1].t = {0, 4, 0, 0};
    pose[2].q = {0, 0, 0, 0};
    ApplyHumanSkeletonPose(*skeleton, pose, 3);
    EXPECT_EQ(4.0f, arm->QueryTransform()->GetLocalPosition().y);
    EXPECT_EQ(1.0f, leg->QueryTransform()->GetLocalRotation().w);
    DestroyGameObjectHierarchy(*leg);
    leg = nullptr;
    EXPECT_EQ(nullptr, skeleton->nodes[2]);
    DestroySkeletonTransformBinding(skeleton, allocator);
}
TEST_F(AnimatorScene, OptimizedModeBindsOnlyExposedObjectsAndSkinsFollowTheirRootBone)
{
    const uint32_t hips = Path("Hips");
    const TestAvatar avatar({kRootPathHash, Path("Arm"), hips}, {-1, 0, 0});
    memory::ChainedAllocator arena(1024);
    SetNameIDs(avatar.Get(), arena, {kRootPathHash, Path("Arm"), hips});
    Moxel::GameObject& hand = Child("Hand", *arm);
    Moxel::GameObject& body = Child("Body", *root);
    if (Object::ClassIDToClassInfo(Mesh::kClassID) == nullptr)
        RegisterClassInfoOf<Mesh>();
    if (Object::ClassIDToClassInfo(SkinnedMeshRenderer::kClassID) == nullptr)
        RegisterClassInfoOf<SkinnedMeshRenderer>();
    Object::RunClassRegistration();
    Mesh* mesh = ProduceObject<Mesh>();
    ASSERT_NE(nullptr, mesh);
    const uint32_t bones[] = {hips};
    mesh->SetBoneNameHashes(bones, 1, hips);
    auto* skin = static_cast<SkinnedMeshRenderer*>(AddComponent(body, SkinnedMeshRenderer::kClassID, nullptr));
    ASSERT_NE(nullptr, skin);
    skin->SetMesh(mesh->GetInstanceID());

    SkeletonTransformBinding* exposed = BindExposedTransforms(RootTransform(), avatar.Get(), allocator);
    ASSERT_NE(nullptr, exposed);
    ASSERT_EQ(2u, exposed->exposedCount);
    EXPECT_EQ(arm->QueryTransform(), exposed->exposed[0].transform);
    EXPECT_EQ(1, exposed->exposed[0].poseNode);
    EXPECT_EQ(body.QueryTransform(), exposed->exposed[1].transform);
    EXPECT_EQ(2, exposed->exposed[1].poseNode);
    EXPECT_NE(hand.QueryTransform(), exposed->exposed[1].transform);

    auto& onArm = *static_cast<BindingProbe*>(AddComponent(*arm, BindingProbe::kClassID, nullptr));
    auto& onLeg = *static_cast<BindingProbe*>(AddComponent(*leg, BindingProbe::kClassID, nullptr));
    const uint32_t speed = ComputeBindingHash("m_Speed");
    TestClip clip(5, {},
                  {FloatCurveBinding(Path("Arm"), speed, BindingProbe::kClassID),
                   FloatCurveBinding(Path("Leg"), speed, BindingProbe::kClassID),
                   TransformCurveBinding(Path("Arm"), kTransformBindingScale)});
    set = CreateClipBindingSet(controller.Get(), std::vector<ClipBindingSource>{clip.Source()}, allocator);
    scene =
        BindAnimatorSceneOptimized(*set, RootTransform(), avatar.Get(), *controller.Get(), *exposed, false, allocator);
    ASSERT_EQ(2u, scene->floatCount);
    EXPECT_EQ(0u, scene->transformCount);
    ASSERT_EQ(2u, scene->exposedScaleCount);
    EXPECT_TRUE(scene->exposedScale[0]);
    EXPECT_FALSE(scene->exposedScale[1]);
    Values values(*scene);
    values->m_FloatValues[0] = 2.0f;
    values->m_FloatValues[1] = 2.0f;
    ApplyFloatValues(*scene, *values);
    const bool armFirst = Path("Arm") < Path("Leg");
    EXPECT_EQ(2.0f, onArm.m_Speed);
    EXPECT_EQ(0.0f, onLeg.m_Speed);
    EXPECT_EQ(armFirst ? &onArm : nullptr, scene->floats[0].targetObject);

    math::xform pose[3];
    pose[1].t = {1, 2, 3, 0};
    pose[1].s = {2, 2, 2, 1};
    pose[2].t = {0, 5, 0, 0};
    ApplyExposedTransformPose(*exposed, *scene, pose, 3);
    EXPECT_EQ(Vector3f(1, 2, 3), arm->QueryTransform()->GetPosition());
    EXPECT_EQ(Vector3f(2, 2, 2), arm->QueryTransform()->GetLocalScale());
    EXPECT_EQ(Vector3f(0, 5, 0), body.QueryTransform()->GetPosition());
    DestroySkeletonTransformBinding(exposed, allocator);
    DestroyGameObjectHierarchy(body);
    DestroySingleObject(mesh);
}
}  // namespace
