// Transforms: scale classification, local and world values, notifications,
// cached world matrices and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Tests/Support/LogCapture.h"
#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Runtime/Objects/TransformTransfer.h"
#include "StoredGameObject.h"
#include "TestScene.h"

using Moxel::GameObject;

namespace
{
// Bare transforms (no game object), destroyed together at the end.
class TransformChain
{
public:
    // Builds one line of descent: each new transform becomes the child of the one before it, so an
    // index is a depth. chain[0] is the root and chain[length - 1] the deepest level.
    explicit TransformChain(int length)
    {
        for (int i = 0; i < length; ++i)
        {
            Transform* transform = ProduceObject<Transform>();
            transform->Reset();
            // The link is made before the push, while levels.back() is still the previous level;
            // the first transform finds the list empty and stays a root.
            if (!levels.empty())
                SetParentInternal(*transform, levels.back());
            levels.push_back(transform);
        }
    }
    // The chain owns its transforms and destroys each by its own call, root first, so a test must
    // not destroy a level itself.
    ~TransformChain()
    {
        for (Transform* transform : levels)
            DestroySingleObject(transform);
    }
    // The index is not checked: it must be below the length given to the constructor.
    Transform& operator[](size_t index) { return *levels[index]; }
    std::vector<Transform*> levels;
};

// Compares component by component with an absolute tolerance, so a failure shows which axis is
// off. The default leaves room for the rounding that rotations written as 0.7071068 bring in.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
}  // namespace

// The types are bits: 0 for no scale, 1 for uniform, 2 for non-uniform, and 4 added to 2 when an
// odd number of axes is negative. So (2, 2, -2) with one negative axis gives 2 + 4 = 6, while (-1,
// 2, -3) with two gives plain 2. Equal but negative axes do not count as uniform: (-2, -2, -2) is
// 6 as well. A scale as close to one as 1.00005 still counts as none.
TEST(Transform, ScaleClassification)
{
    struct Case
    {
        Vector3f scale;
        uint8_t type;
    };
    const Case cases[] = {
        {{1.0f, 1.00005f, 1.0f}, 0}, {{2.0f, 2.0f, 2.0f}, 1},    {{-1.0f, -1.0f, -1.0f}, 6}, {{2.0f, 2.0f, -2.0f}, 6},
        {{1.0f, 1.0f, 0.0f}, 2},     {{-2.0f, -2.0f, -2.0f}, 6}, {{1.0f, 2.0f, 3.0f}, 2},    {{-1.0f, 2.0f, -3.0f}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, ClassifyLocalScale(c.scale)) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

using TransformValues = TestScene;

// The number in each event is a mask: 1 for position, 2 for rotation, 8 for scale. Two of the six
// calls repeat values already held, which is why six calls give four events.
TEST_F(TransformValues, SettersNotifyOnlyOnARealChange)
{
    GameObject& gameObject = Make("Walker");
    Add<RecordingComponent>(gameObject);
    Transform& transform = *gameObject.QueryTransform();
    EXPECT_TRUE(transform.HasChangeListeners());
    // Drops whatever making the object and adding the component recorded, so that the list below
    // holds the setters' events alone.
    TakeEvents();

    transform.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    transform.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    // A scale change is announced as 11 = 8 + 2 + 1, not as 8 alone; the silent scale setter
    // further down leaves just the 8 pending.
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    transform.SetLocalTRS(Vector3f(3.0f, 0.0f, 0.0f), Quaternionf::Identity(), Vector3f(2.0f, 2.0f, 2.0f));
    transform.SetLocalTRS(Vector3f(3.0f, 0.0f, 0.0f), Quaternionf::Identity(), Vector3f(2.0f, 2.0f, 2.0f));
    // Reports 3 = 1 + 2 although the rotation is still the identity: the mask names what the call
    // sets, not which of the two differed.
    transform.SetPositionAndRotation(Vector3f(0.0f, 1.0f, 0.0f), Quaternionf::Identity());
    EXPECT_EQ((std::vector<std::string>{"Walker OnTransformChanged 1", "Walker OnTransformChanged 11",
                                        "Walker OnTransformChanged 3", "Walker OnTransformChanged 3"}),
              TakeEvents());
    // The later calls pass the same scale or none, so the class computed for (2, 2, 2) must still
    // stand.
    EXPECT_EQ(kUniformScaleTransform, transform.GetLocalTransformType());
}

TEST_F(TransformValues, RotationsAreNormalisedOrLeftAlone)
{
    Transform& transform = *Make("Turner").QueryTransform();
    // A quaternion of length zero cannot be normalised by dividing by its length; the identity is
    // stored in its place.
    transform.SetLocalRotationSafe(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Quaternionf::Identity(), transform.GetLocalRotation());

    const Quaternionf turned(0.0f, 0.7071068f, 0.0f, 0.7071068f);
    transform.SetLocalRotation(turned);
    // A quaternion and its negation turn by the same angle about the same axis, so the setter must
    // compare rotations, not components. Otherwise the sign would flip in storage and a change
    // would be flagged for nothing.
    transform.SetLocalRotationWithoutNotification(-turned);  // the same rotation
    EXPECT_EQ(turned, transform.GetLocalRotation());
    EXPECT_EQ(0, transform.GetPendingChanges());
    transform.SetLocalPositionWithoutNotification(Vector3f(0.000001f, 0.0f, 0.0f));  // within 1e-5
    EXPECT_EQ(0, transform.GetPendingChanges());

    // The angles are stored as a quaternion and converted back when read, which costs precision;
    // hence the wider tolerance of 1e-3.
    transform.SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
    ExpectNear(Vector3f(0.0f, 90.0f, 0.0f), transform.GetLocalEulerAngles(), 1e-3f);
}

// Setting position and rotation together stores and flags exactly what the
// two silent setters do one after the other.
TEST_F(TransformValues, PositionAndRotationTogetherMatchTheTwoSilentSetters)
{
    // A comparison with NaN is false, so a check written as "differs by more than the bound" would
    // miss it. Two of the cases below require NaN to be taken as a change.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const Vector3f start(1.0f, 2.0f, 3.0f);
    const Quaternionf turned(0.0f, 0.7071068f, 0.0f, 0.7071068f);
    struct Case
    {
        const char* name;
        Vector3f position;
        Quaternionf rotation;
    };
    // Each case is measured against start and turned. The second moves x by about 1e-6, inside the
    // 1e-5 bound, and negates the rotation, so both ways must keep the old bits and flag nothing.
    const Case cases[] = {
        {"neither changes", start, turned},
        {"within the bound, the opposite rotation", Vector3f(1.000001f, 2.0f, 3.0f), -turned},
        {"only the position", Vector3f(1.1f, 2.0f, 3.0f), turned},
        {"only the rotation", start, Quaternionf::Identity()},
        {"both", Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::Identity()},
        {"a NaN position is a change", Vector3f(kNaN, 2.0f, 3.0f), turned},
        {"a NaN rotation is a change", start, Quaternionf(kNaN, 0.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        // A new pair for each case, so that a NaN or a flag left by one cannot reach the next.
        Transform& together = *Make("Together").QueryTransform();
        Transform& apart = *Make("Apart").QueryTransform();
        for (Transform* transform : {&together, &apart})
        {
            transform->SetLocalPosition(start);
            transform->SetLocalRotation(turned);
            // Both must begin with no pending bits, or the masks compared below could agree
            // through leftovers.
            transform->FlushPendingChanges();
        }
        together.SetLocalPositionAndRotationWithoutNotification(c.position, c.rotation);
        apart.SetLocalPositionWithoutNotification(c.position);
        apart.SetLocalRotationWithoutNotification(c.rotation);
        // The two separate setters serve as the reference, so the test holds the combined one to
        // their behaviour and not to masks written out by hand.
        EXPECT_EQ(apart.GetPendingChanges(), together.GetPendingChanges()) << c.name;
        const Vector3f& p = together.GetLocalPosition();
        const Quaternionf& q = together.GetLocalRotation();
        // Compared as raw bytes because NaN is unequal to itself under ==, and because the stored
        // sign of a rotation has to match too.
        EXPECT_EQ(0, std::memcmp(&apart.GetLocalPosition(), &p, sizeof(p))) << c.name;
        EXPECT_EQ(0, std::memcmp(&apart.GetLocalRotation(), &q, sizeof(q))) << c.name;
    }
}

// A silent setter leaves its bit on the transform itself. Nothing is sent until a flush, which may
// start at any ancestor and clears the bits it delivers.
TEST_F(TransformValues, PendingChangesAreSentByFlush)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    Add<RecordingComponent>(child);
    TakeEvents();
    child.QueryTransform()->SetLocalScaleWithoutNotification(Vector3f(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(kScaleChanged, child.QueryTransform()->GetPendingChanges());
    EXPECT_TRUE(TakeEvents().empty());
    // The parent has no change of its own; the flush must still walk down to find the child's. The
    // event carries the pending mask unchanged, 8.
    parent.QueryTransform()->FlushPendingChanges();
    EXPECT_EQ((std::vector<std::string>{"Child OnTransformChanged 8"}), TakeEvents());
    EXPECT_EQ(0, child.QueryTransform()->GetPendingChanges());
}

TEST_F(TransformValues, AParentChangeReachesEveryDescendantWithThePositionBit)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& grandchild = Make("Grandchild", &child);
    Add<RecordingComponent>(root);
    Add<RecordingComponent>(grandchild);
    Matrix4x4f unused;
    // The walk up from the grandchild caches the levels it passes, so the child's matrix becomes
    // valid without being asked for. Without this step the checks for invalid matrices at the end
    // would prove nothing.
    grandchild.QueryTransform()->CalculateLocalToWorldMatrixCached(unused);
    EXPECT_TRUE(child.QueryTransform()->HasValidMatrix());
    TakeEvents();

    // The root hears 2, its own rotation. Below it the mask becomes 2 + 1 = 3, since turning a
    // parent also moves its descendants in the world. The child has no recorder and so no event in
    // the list, yet the change has to pass through it.
    root.QueryTransform()->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.7071068f, 0.7071068f));
    EXPECT_EQ((std::vector<std::string>{"Root OnTransformChanged 2", "Grandchild OnTransformChanged 3"}), TakeEvents());
    EXPECT_FALSE(child.QueryTransform()->HasValidMatrix());
    EXPECT_FALSE(grandchild.QueryTransform()->HasValidMatrix());
}

TEST_F(TransformValues, WorldValuesWalkUpTheParents)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    Transform& parentTransform = *parent.QueryTransform();
    Transform& childTransform = *child.QueryTransform();
    parentTransform.SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    parentTransform.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.7071068f, 0.7071068f));  // 90 degrees about z
    parentTransform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    childTransform.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));

    // Scale first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns to (0,
    // 2, 0) and moves to (10, 2, 0).
    ExpectNear(Vector3f(10.0f, 2.0f, 0.0f), childTransform.GetPosition());
    // The point is first offset by the child's position to (2, 0, 0), then doubled, turned and
    // moved by the parent: (4, 0, 0), (0, 4, 0), (10, 4, 0).
    ExpectNear(Vector3f(10.0f, 4.0f, 0.0f), childTransform.TransformPoint(Vector3f(1.0f, 0.0f, 0.0f)));
    ExpectNear(Vector3f(1.0f, 0.0f, 0.0f), childTransform.InverseTransformPoint(Vector3f(10.0f, 4.0f, 0.0f)));
    // A direction is only rotated: it keeps length 1 despite the parent's scale of 2 and takes no
    // offset.
    ExpectNear(Vector3f(0.0f, 1.0f, 0.0f), childTransform.TransformDirection(Vector3f(1.0f, 0.0f, 0.0f)));
    ExpectNear(Vector3f(2.0f, 2.0f, 2.0f), childTransform.GetWorldScaleLossy());

    // The world position goes back through the parent before it is stored: less (10, 0, 0) it is
    // (0, 6, 0), turned back (6, 0, 0), halved (3, 0, 0).
    childTransform.SetPosition(Vector3f(10.0f, 6.0f, 0.0f));
    ExpectNear(Vector3f(3.0f, 0.0f, 0.0f), childTransform.GetLocalPosition());
    // Puts the child's own origin on the world origin, whatever the parent's offset, so its world
    // position becomes zero.
    childTransform.MoveLocalPointTo(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), childTransform.GetPosition());

    const Matrix4x4f toWorld = childTransform.GetLocalToWorldMatrix();
    const Matrix4x4f toLocal = childTransform.GetWorldToLocalMatrix();
    EXPECT_TRUE(CompareApproximately(toWorld * toLocal, Matrix4x4f().SetIdentity(), 1e-4f));
    Matrix4x4f scale;
    // The child has no scale of its own; the class and the factor 2 come from the parent. The
    // rotation must be taken out as well: left in, a quarter turn about z would make element (0,
    // 0) zero instead of 2.
    EXPECT_EQ(kUniformScaleTransform, childTransform.GetWorldScale(scale));
    EXPECT_NEAR(2.0f, scale.Get(0, 0), 1e-4f);
    EXPECT_NEAR(0.0f, scale.Get(0, 3), 1e-6f);
}

// The inverse of a zero scale is taken as zero, not as 1 / 0. The flat axis then gives exactly 0
// for points at y = 5 and y = 0.5 alike, with no infinity or NaN.
TEST_F(TransformValues, AFlatScaleAxisInvertsToZero)
{
    Transform& transform = *Make("Flat").QueryTransform();
    transform.SetLocalScale(Vector3f(2.0f, 0.0f, 2.0f));
    for (const Vector3f point : {Vector3f(1.0f, 5.0f, 1.0f), Vector3f(-3.0f, 0.5f, 7.0f)})
        EXPECT_EQ(0.0f, transform.InverseTransformPoint(point).y);
}

TEST_F(TransformValues, NoScaleAnywhereGivesAnIdentityWorldScale)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    parent.QueryTransform()->SetLocalRotation(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    Matrix4x4f scale;
    EXPECT_EQ(kNoScaleTransform, child.QueryTransform()->GetWorldScale(scale));
    // The zero tolerance asks for an exact identity, so no rounding left from undoing the parent's
    // rotation may show.
    EXPECT_TRUE(scale.IsIdentity(0.0f));
}

TEST(TransformMatrices, AFortyDeepChainMatchesTheProductOfItsLevels)
{
    TransformChain chain(40);
    Matrix4x4f expected;
    expected.SetIdentity();
    for (size_t i = 0; i < chain.levels.size(); ++i)
    {
        Transform& level = chain[i];
        level.SetLocalPosition(Vector3f(0.25f * static_cast<float>(i), 1.0f, -0.5f));
        level.SetLocalRotation(NormalizeSafe(Quaternionf(0.05f, 0.02f * static_cast<float>(i % 5), 0.0f, 1.0f)));
        // Levels 3, 10, 17, 24, 31 and 38 are scaled unevenly. No factor is negative, so the
        // expected type has no mirror bit.
        if (i % 7 == 3)
            level.SetLocalScale(Vector3f(1.1f, 0.9f, 1.0f));
        Matrix4x4f local;
        local.SetTRS(level.GetLocalPosition(), level.GetLocalRotation(), level.GetLocalScale());
        // The parent's product stands on the left, so a point passes through the deepest level
        // first.
        expected = expected * local;
    }
    Matrix4x4f actual;
    EXPECT_EQ(kNonUniformScaleTransform, chain[39].CalculateLocalToWorldMatrixCached(actual));
    // Rounding adds up over forty products made in different ways, hence 1e-3 here where a single
    // pair of matrices is held to 1e-4.
    EXPECT_TRUE(CompareApproximately(expected, actual, 1e-3f));

    // The deepest 31 and the 32nd ancestor (index 8) are cached; those above are not.
    for (size_t i = 0; i < chain.levels.size(); ++i)
        EXPECT_EQ(i >= 8, chain[i].HasValidMatrix()) << i;

    Matrix4x4f again;
    chain[39].CalculateLocalToWorldMatrixCached(again);
    // A repeated read must return the very same bits, not merely a close matrix.
    EXPECT_EQ(0, std::memcmp(&actual, &again, sizeof(actual)));
    Matrix4x4f middle;
    chain[20].CalculateLocalToWorldMatrixCached(middle);
    // The first walk left valid matrices below invalid ones, so an invalid node does not mean that
    // its subtree is invalid too. Invalidation that stopped at the first such node would leave
    // stale matrices further down.
    chain[0].SetLocalPosition(Vector3f(5.0f, 5.0f, 5.0f));
    for (Transform* level : chain.levels)
        EXPECT_FALSE(level->HasValidMatrix());
}

// Two mirrored levels cancel out, so the mirror bit has to be toggled on the way up, not merely
// collected; the non-uniform bit stays once any level sets it.
TEST(TransformMatrices, MirroringFollowsTheParityOfMirroredLevels)
{
    TransformChain chain(3);
    const Vector3f mirror(-1.0f, 1.0f, 1.0f);
    chain[0].SetLocalScale(mirror);
    Matrix4x4f matrix;
    EXPECT_EQ(kNonUniformScaleTransform | kOddNegativeScaleTransform,
              chain[2].CalculateLocalToWorldMatrixCached(matrix));
    Vector3f position;
    Quaternionf rotation;
    // This second route returns no matrix but has to agree with the cached walk on the type bits.
    EXPECT_EQ(kNonUniformScaleTransform | kOddNegativeScaleTransform,
              chain[2].GetPositionRotationAndTransformType(position, rotation));

    // Also makes the type cached for chain[2] stale: were it not dropped, the next read would
    // still report one mirroring.
    chain[1].SetLocalScale(mirror);
    EXPECT_EQ(kNonUniformScaleTransform, chain[2].CalculateLocalToWorldMatrixCached(matrix));
    EXPECT_EQ(kNonUniformScaleTransform, chain[2].GetPositionRotationAndTransformType(position, rotation));
}

using TransformStream = TestScene;

namespace
{
// Every 4-byte value reversed: the transform's ten floats as data of the
// other byte order.
std::vector<uint8_t> SwapWords(std::vector<uint8_t> bytes)
{
    // Writing the bound as i + 4 <= size avoids the unsigned wrap of size - 4 on short input; a
    // tail of fewer than four bytes is left as it is. Bytes 1 2 3 4 become 4 3 2 1.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
    return bytes;
}
}  // namespace

TEST_F(TransformStream, TenFloatsThenTheHierarchy)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    Transform& transform = *parent.QueryTransform();
    // Not of unit length (the squares sum to 0.95), and the same four values are expected in the
    // stream: the plain setter does not normalise.
    transform.SetLocalRotation(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
    transform.SetLocalPosition(Vector3f(4.0f, 5.0f, 6.0f));
    transform.SetLocalScale(Vector3f(7.0f, 8.0f, 9.0f));

    // The order is the format: owner, rotation, position, scale, child count, children, father. A
    // root writes a reference of 0 for its father.
    const std::vector<uint8_t> expected = StoredBytes()
                                              .PutReference(parent.GetInstanceID())
                                              .Put(0.1f)
                                              .Put(0.2f)
                                              .Put(0.3f)
                                              .Put(0.9f)
                                              .Put(4.0f)
                                              .Put(5.0f)
                                              .Put(6.0f)
                                              .Put(7.0f)
                                              .Put(8.0f)
                                              .Put(9.0f)
                                              .Put<int32_t>(1)
                                              .PutReference(child.QueryTransform()->GetInstanceID())
                                              .PutReference(0)
                                              .bytes;
    EXPECT_EQ(expected, WriteStored(transform));
    // A reference takes 12 bytes, a 4-byte file ID and an 8-byte path ID, and the ten floats take
    // 40, so the values lie from 12 to 52. Cloning writes just those, without links to other
    // objects.
    const std::vector<uint8_t> values(expected.begin() + 12, expected.begin() + 52);
    EXPECT_EQ(values, WriteStored(transform, kTransferCloning));

    Transform& copy = *ProduceObject<Transform>();
    EXPECT_TRUE(ReadStored(copy, expected).atEnd);
    EXPECT_EQ(&parent, copy.GetGameObjectPtr());
    EXPECT_EQ(transform.GetLocalRotation(), copy.GetLocalRotation());
    // The type is not part of the stream; it has to be worked out again from the scale that was
    // read.
    EXPECT_EQ(kNonUniformScaleTransform, copy.GetLocalTransformType());
    ASSERT_EQ(1, copy.GetChildrenCount());
    EXPECT_EQ(child.QueryTransform(), copy.GetChild(0));
    DestroySingleObject(&copy);

    Transform& read = *ProduceObject<Transform>();
    EXPECT_TRUE(ReadStored(read, values, kTransferCloning).atEnd);
    EXPECT_EQ(Vector3f(7.0f, 8.0f, 9.0f), read.GetLocalScale());
    EXPECT_EQ(kNonUniformScaleTransform, read.GetLocalTransformType());
    DestroySingleObject(&read);

    Transform& swapped = *ProduceObject<Transform>();
    // Reversing whole words suits this form because it holds nothing but 4-byte values. The full
    // stream also has 8-byte path IDs, which would come out wrong.
    EXPECT_TRUE(ReadStored<SwappedBinaryReadTransfer>(swapped, SwapWords(values), kTransferCloning).atEnd);
    EXPECT_EQ(Vector3f(7.0f, 8.0f, 9.0f), swapped.GetLocalScale());
    EXPECT_EQ(Vector3f(4.0f, 5.0f, 6.0f), swapped.GetLocalPosition());
    DestroySingleObject(&swapped);
}

TEST_F(TransformStream, TypeTree)
{
    Transform& transform = *Make("Tree").QueryTransform();
    // One row per node: leading spaces for the depth, then name, type and flags. The order must
    // follow the bytes of the test above, as a reader uses it to find the fields.
    const std::vector<std::string> expected = {
        "Base Transform 0",
        " m_GameObject PPtr<GameObject> 0x10041",
        "  m_FileID int 0x10041",
        "  m_PathID SInt64 0x10041",
        " m_LocalRotation Quaternionf 0x200800",
        "  x float 0x200800",
        "  y float 0x200800",
        "  z float 0x200800",
        "  w float 0x200800",
        " m_LocalPosition Vector3f 0x200800",
        "  x float 0x200800",
        "  y float 0x200800",
        "  z float 0x200800",
        " m_LocalScale Vector3f 0x200800",
        "  x float 0x200800",
        "  y float 0x200800",
        "  z float 0x200800",
        " m_Children vector 0x10041",
        "  Array Array 0x10041",
        "   size int 0x10041",
        "   data PPtr<Transform> 0x10041",
        "    m_FileID int 0x10041",
        "    m_PathID SInt64 0x10041",
        " m_Father PPtr<Transform> 0x10001",
        "  m_FileID int 0x10001",
        "  m_PathID SInt64 0x10001",
    };
    EXPECT_EQ(expected, DescribeTypeTreeOf(transform));
}

TEST_F(TransformStream, ChildrenInPlaceAreBoundsCheckedAndResolved)
{
    GameObject& child = Make("Child");
    // Holds a single reference, 12 bytes, so a count of 1 fits exactly and a count of 2 would need
    // 24.
    const std::vector<uint8_t> image = StoredBytes().PutReference(child.QueryTransform()->GetInstanceID()).bytes;
    std::vector<uint8_t> stream = StoredBytes()
                                      .PutReference(0)
                                      .PutRestingTransformValues()
                                      .bytes;
    for (const auto& [count, inside] : {std::pair{1, true}, std::pair{2, false}})
    {
        std::vector<uint8_t> bytes = stream;
        StoredBytes tail;
        // The stream carries the child count but not the references, which come from the armed
        // image; the father's reference follows at once.
        tail.Put<int32_t>(count).Put<int32_t>(0).PutReference(0);
        bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
        Transform& read = *ProduceObject<Transform>();
        InPlaceBinaryRead reader;
        reader.ArmArrayInPlace(image);
        LogCapture log;
        const StoredReadResult result = ReadStoredWith(reader, read, bytes);
        EXPECT_EQ(!inside, result.corrupted);
        // A count past the end must leave the list empty, not filled with the part that did fit.
        EXPECT_EQ(inside ? 1 : 0, read.GetChildrenCount());
        if (inside)
        {
            EXPECT_EQ(child.QueryTransform(), read.GetChild(0));
            EXPECT_TRUE(result.atEnd);
        }
        DestroySingleObject(&read);
    }
}

TEST(TransformConsistency, ChildListRepairsAreReportedInOrder)
{
    TransformChain owner(1);
    TransformChain a(1);
    TransformChain b(1);
    TransformChain elsewhere(1);
    // Sets the upward pointer alone. The lists are filled by hand below, which allows states where
    // the two directions disagree.
    a[0].SetParentPointerInternal(&owner[0]);
    b[0].SetParentPointerInternal(&elsewhere[0]);
    Transform::TransformChildren& children = owner[0].GetChildrenInternal();
    children.push_back(&a[0]);
    children.push_back(nullptr);
    children.push_back(&a[0]);
    children.push_back(&b[0]);

    LogCapture log;
    owner[0].CheckConsistency();
    // The doubled link is reported before the null, although the repeat stands after it in the
    // list, at index 2 against 1.
    EXPECT_EQ((std::vector<std::string>{"CheckConsistency: Transform child is linked multiple times to parent; removed "
                                        "extraneous links from parent",
                                        "CheckConsistency: Transform child can't be loaded",
                                        "CheckConsistency: Transform child has another parent"}),
              log.Messages());
    EXPECT_EQ(a[0].GetInstanceID(), log.Entries()[0].instanceID);
    // With no child to name, the report for the null entry carries the owner's ID; the other two
    // carry the child's.
    EXPECT_EQ(owner[0].GetInstanceID(), log.Entries()[1].instanceID);
    EXPECT_EQ(b[0].GetInstanceID(), log.Entries()[2].instanceID);
    ASSERT_EQ(1, owner[0].GetChildrenCount());
    EXPECT_EQ(&a[0], owner[0].GetChild(0));
    // A child missing from its parent's list is added there.
    EXPECT_EQ(0, elsewhere[0].GetChildrenCount());
    // The owner's check dropped its own link to b and left the other parent's list alone. That
    // half is mended when b itself is checked.
    b[0].CheckConsistency();
    EXPECT_EQ(1, elsewhere[0].GetChildrenCount());
}

TEST(TransformConsistency, NonFiniteValuesBecomeZeroAndTheRotationUnit)
{
    TransformChain chain(1);
    Transform& transform = chain[0];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Laid out as the cloning form: a rotation of all zeros, the position (1, inf, 3) and the
    // scale (NaN, 1, 1).
    std::vector<uint8_t> bytes = StoredBytes()
                                     .Put(0.0f)
                                     .Put(0.0f)
                                     .Put(0.0f)
                                     .Put(0.0f)
                                     .Put(1.0f)
                                     .Put(std::numeric_limits<float>::infinity())
                                     .Put(3.0f)
                                     .Put(nan)
                                     .Put(1.0f)
                                     .Put(1.0f)
                                     .bytes;
    ReadStored(transform, bytes, kTransferCloning);
    transform.CheckConsistency();
    EXPECT_EQ(Quaternionf::Identity(), transform.GetLocalRotation());
    // Repair works per component: the infinite y becomes 0 while 1 and 3 are kept.
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 3.0f), transform.GetLocalPosition());
    EXPECT_EQ(Vector3f(0.0f, 1.0f, 1.0f), transform.GetLocalScale());
}
