// Mesh colliders on the real kit: concave colliders on kinematic and
// moving bodies with the deferred warning, ray hits naming the source
// triangle, the shared mesh under a diagonal scale and a private copy
// under a skewed one (or a changed mesh) with its release, the scale
// warning, the trigger rules, the mesh's destruction, the deferred
// messages' texts and the stored form.
#include <gtest/gtest.h>

#include <cmath>

#include "CookingFixture.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "StoredColliderFields.h"
#include "Tests/Runtime/Physics/Scene/PhysicsSceneFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The fixed part of the warning. The scene path, mesh asset path and mesh name are appended when
// it is logged, so the first test compares against this text plus that tail.
constexpr const char* kNonKinematicWarning =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Moxel 5.\nIf you want to use a "
    "non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";
constexpr const char* kScaleWarning =
    "Setting scale failed, ignoring request. Please check all scaling axes are non-zero.";
// One text serves both refusals: turning a concave collider into a trigger, and turning a convex
// trigger concave.
constexpr const char* kConcaveTrigger = "Triggers on concave MeshColliders are not supported";

class MeshColliderTest : public CookingScene
{
protected:
    // Puts a collider without a Rigidbody into the scene. The convex flag goes in before the mesh,
    // so the collider already knows which kind of shape it needs when the mesh arrives. The mesh
    // is held by instance ID only, so it has to stay alive for as long as a test needs the shape.
    MeshCollider& PlaceMeshCollider(const char* name, Mesh& mesh, bool convex, const Vector3f& position)
    {
        MeshCollider& collider = Place<MeshCollider>(name, position);
        collider.SetConvex(convex);
        collider.SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
        return collider;
    }

    // Reads the scale off the kit's geometry rather than off the Transform, which shows whether a
    // scale was handed to the kit or worked into the vertices. It dereferences the shape, so
    // callers assert that there is one first, and it fits concave colliders only. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    physx::PxMeshScale TriangleScaleOf(const MeshCollider& collider)
    {
        physx::PxTriangleMeshGeometry geometry;
        EXPECT_TRUE(collider.GetShape()->getTriangleMeshGeometry(geometry));
        return geometry.scale;
    }
};

void ExpectScale(const Vector3f& expected, const physx::PxMeshScale& scale)
{
    EXPECT_NEAR(expected.x, scale.scale.x, kPhysicsTolerance);
    EXPECT_NEAR(expected.y, scale.scale.y, kPhysicsTolerance);
    EXPECT_NEAR(expected.z, scale.scale.z, kPhysicsTolerance);
}

TEST_F(MeshColliderTest, ConcaveOnAKinematicBodyServesRaysUntilTheBodyMoves)
{
    Moxel::GameObject& holder = Make("Counter");
    Rigidbody& body = AddTo<Rigidbody>(holder);
    // The body has to be kinematic before the mesh is set: on a moving body a concave mesh has no
    // shape, and the asserts below would fail.
    body.SetIsKinematic(true);
    MeshCollider& collider = AddTo<MeshCollider>(holder);
    collider.SetSharedMesh(PPtr<Mesh>(MakeCube("counter").GetInstanceID()));
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(physx::PxGeometryType::eTRIANGLEMESH, collider.GetShape()->getGeometryType());
    EXPECT_EQ(&body, collider.GetRigidbody());

    // From +Z the ray meets the cube's +Z face, triangles 2 and 3 of the source.
    RaycastHit hit{};
    // The cube reaches 0.5 from its centre, so a ray from z = 5 travels 5 - 0.5 = 4.5. Aiming at
    // (0.2, -0.1) keeps it off both diagonals of the face, so it lands inside one triangle and not
    // on the shared edge.
    ASSERT_TRUE(m_Manager->Raycast(Ray{Vector3f(0.2f, -0.1f, 5.0f), Vector3f(0, 0, -1)}, hit, ~0u, 100.0f));
    EXPECT_EQ(&collider, hit.collider);
    EXPECT_NEAR(4.5f, hit.distance, kPhysicsTolerance);
    EXPECT_TRUE(hit.faceID == 2 || hit.faceID == 3) << hit.faceID;

    LogCapture log;
    // Leaving the kinematic state drops the shape at once, but the warning is only queued. It
    // comes out in the next fixed update, which is why the log is still empty two lines down.
    body.SetIsKinematic(false);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(log.Entries().empty());
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(std::string(kNonKinematicWarning) +
                  " Scene hierarchy path \"Counter\", Mesh asset path \"\" Mesh name \"counter\"",
              entries[0].message);
    EXPECT_EQ(collider.GetInstanceID(), entries[0].instanceID);
    // A second step must not repeat the warning, since the queue was emptied by the first.
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    EXPECT_EQ(1u, log.Entries().size());
}

TEST_F(MeshColliderTest, AConvexColliderGivesItsBodyTheHullsMass)
{
    Moxel::GameObject& holder = Make("Crate");
    Rigidbody& body = AddTo<Rigidbody>(holder);
    MeshCollider& collider = AddTo<MeshCollider>(holder);
    // The body stays non-kinematic in this test, so without the convex flag the collider would get
    // no shape and the body no hull to take its inertia from.
    collider.SetConvex(true);
    collider.SetSharedMesh(PPtr<Mesh>(MakeCube("crate", 1.0f).GetInstanceID()));
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(physx::PxGeometryType::eCONVEXMESH, collider.GetShape()->getGeometryType());
    // A 2 m cube of mass 1: 2²·2/12 about every axis.
    const physx::PxVec3 inertia = body.GetActor()->getMassSpaceInertiaTensor();
    // The kit gives the inertia as a diagonal in the mass frame. With all three values equal at
    // 8/12, the order of that frame's axes does not matter.
    EXPECT_NEAR(2.0f / 3.0f, inertia.x, 1e-3f);
    EXPECT_NEAR(2.0f / 3.0f, inertia.y, 1e-3f);
    EXPECT_NEAR(2.0f / 3.0f, inertia.z, 1e-3f);
}

TEST_F(MeshColliderTest, ADiagonalScaleUsesTheSharedMeshAndASkewedOneAPrivateCopy)
{
    Mesh& cube = MakeCube();
    // The count covers the whole kit, not just this test, so later checks are relative to it.
    const physx::PxU32 before = gPhysicsSDK->getNbTriangleMeshes();
    MeshCollider& scaled = PlaceMeshCollider("Scaled", cube, false, Vector3f(0, 0, 0));
    scaled.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(2, 2, 2));
    ASSERT_NE(nullptr, scaled.GetShape());
    EXPECT_TRUE(scaled.UsesSharedMesh());
    // A scale along the collider's own axes travels in the geometry, so the cooked vertices stay
    // as they are and one triangle mesh can serve colliders of different scales.
    ExpectScale(Vector3f(2, 2, 2), TriangleScaleOf(scaled));
    EXPECT_EQ(before + 1, gPhysicsSDK->getNbTriangleMeshes());

    Moxel::GameObject& parent = Make("Rotated");
    parent.QueryTransform()->SetRotation(EulerToQuaternion(Vector3f(0, 0, 0.5f)));
    parent.QueryTransform()->SetLocalScale(Vector3f(1, 3, 1));
    Moxel::GameObject& child = Make("Skewed", &parent);
    // The parent's scale of 3 runs along the parent's Y axis. Turning the child by -0.3 puts that
    // axis at an angle to the child's own, which shears the mesh, and three factors along the
    // child's axes cannot express a shear. The parent's rotation alone would not do this.
    child.QueryTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, -0.3f)));
    MeshCollider& skewed = AddTo<MeshCollider>(child);
    skewed.SetSharedMesh(PPtr<Mesh>(cube.GetInstanceID()));
    ASSERT_NE(nullptr, skewed.GetShape());
    EXPECT_FALSE(skewed.UsesSharedMesh());
    // The skew is already in the private copy's vertices, so the geometry's scale must be 1 or it
    // would be applied twice.
    ExpectScale(Vector3f(1, 1, 1), TriangleScaleOf(skewed));
    EXPECT_EQ(before + 2, gPhysicsSDK->getNbTriangleMeshes());

    // Each scale change cooks a new copy and lets the old one go.
    parent.QueryTransform()->SetLocalScale(Vector3f(1, 4, 1));
    EXPECT_FALSE(skewed.UsesSharedMesh());
    // Still the shared mesh plus one copy. If the previous copy were kept, the count would be
    // before + 3.
    EXPECT_EQ(before + 2, gPhysicsSDK->getNbTriangleMeshes());
    // Cleanup frees the private copy only. The shared mesh is still used by the first collider, so
    // the count falls to before + 1 and not to before.
    skewed.Cleanup();
    EXPECT_EQ(before + 1, gPhysicsSDK->getNbTriangleMeshes());
}

TEST_F(MeshColliderTest, AScaleChangeWithoutVerticesWarnsOnceAndKeepsTheShape)
{
    Mesh& cube = MakeCube("shrinking");
    MeshCollider& collider = PlaceMeshCollider("Holder", cube, true, Vector3f(0, 0, 0));
    physx::PxShape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    // The shape already exists when the vertices go, so only the later scale changes find nothing
    // to work with.
    cube.Clear(false);
    LogCapture log;
    Transform& transform = *collider.GetGameObject().QueryTransform();
    transform.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(1u, log.Count(kScaleWarning));
    transform.SetLocalScale(Vector3f(3, 3, 3));
    // The count is cumulative: each refused change logs one warning, so the second brings it to 2.
    EXPECT_EQ(2u, log.Count(kScaleWarning));
    EXPECT_EQ(shape, collider.GetShape());
}

TEST_F(MeshColliderTest, ConcaveCollidersRefuseToBeTriggers)
{
    MeshCollider& concave = PlaceMeshCollider("Concave", MakeCube(), false, Vector3f(0, 0, 0));
    LogCapture log;
    concave.SetIsTrigger(true);
    EXPECT_FALSE(concave.GetIsTrigger());
    MeshCollider& convex = PlaceMeshCollider("Convex", MakeCube(), true, Vector3f(4, 0, 0));
    convex.SetIsTrigger(true);
    EXPECT_TRUE(convex.GetIsTrigger());
    // The refusal works in the other direction too. The collider is already a trigger, so it stays
    // convex and its shape keeps the trigger flag.
    convex.SetConvex(false);
    EXPECT_TRUE(convex.GetConvex());
    EXPECT_EQ(2u, log.Count(kConcaveTrigger));
    EXPECT_TRUE(convex.GetShape()->getFlags() & physx::PxShapeFlag::eTRIGGER_SHAPE);
}

TEST_F(MeshColliderTest, DestroyingTheMeshRemovesTheShape)
{
    Mesh& cube = MakeCube();
    MeshCollider& collider = PlaceMeshCollider("Holder", cube, false, Vector3f(0, 0, 0));
    ASSERT_NE(nullptr, collider.GetShape());
    // Taken while the collider's shape exists, so that destroying the mesh must lower it by
    // exactly one.
    const physx::PxU32 shapes = gPhysicsSDK->getNbShapes();
    DestroySingleObject(&cube);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_EQ(shapes - 1, gPhysicsSDK->getNbShapes());
    // This ray would have met the cube at the origin, so a miss shows that the shape has left the
    // scene as well as the collider.
    EXPECT_EQ("(none)", FirstHit(Vector3f(0, 0, 5), Vector3f(0, 0, -1)));
}

TEST_F(MeshColliderTest, ADeferredMessageNamesAPlainObjectByItsPath)
{
    Moxel::GameObject& root = Make("Entrance");
    BoxCollider& box = Place<BoxCollider>("Door", Vector3f(0, 0, 0), 0, &root);
    m_Manager->QueueDeferredMessage(box, "first");
    // The second message for the same object replaces the first, so only this text is logged.
    m_Manager->QueueDeferredMessage(box, "Unsupported set-up.");
    LogCapture log;
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    const std::vector<std::string> messages = log.Messages();
    ASSERT_EQ(1u, messages.size());
    // A collider other than a mesh collider gets the scene path alone, without the mesh path and
    // name.
    EXPECT_EQ("Unsupported set-up. Scene hierarchy path \"Entrance/Door\"", messages[0]);
    EXPECT_EQ(0u, m_Manager->GetDeferredMessageCount());
}
TEST_F(MeshColliderTest, AMeshChangedSinceItWasCookedGetsAPrivateCopy)
{
    Mesh& cube = MakeCube();
    MeshCollider& first = PlaceMeshCollider("First", cube, true, Vector3f(0, 0, 0));
    EXPECT_TRUE(first.UsesSharedMesh());
    // The first collider already uses the shared cooked mesh. Marking the mesh as changed makes
    // that data out of date, so the next collider cooks its own.
    cube.GetCollisionShapes().MarkChanged();
    MeshCollider& second = PlaceMeshCollider("Second", cube, true, Vector3f(4, 0, 0));
    ASSERT_NE(nullptr, second.GetShape());
    EXPECT_FALSE(second.UsesSharedMesh());
}

// The stored form: the collider's fields, then the convex flag aligned to
// four bytes, then the mesh.
struct StoredMeshCollider : StoredColliderFields
{
    static const char* GetTypeString() { return "MeshCollider"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferColliderFields(transfer);
        transfer.SetVersion(MeshCollider::kStoredVersion);
        transfer.Transfer(convex, "m_Convex");
        // The flag takes one byte, so three bytes of padding follow before the mesh reference.
        transfer.Align();
        transfer.Transfer(mesh, "m_Mesh");
    }
    // A new collider is concave, so reading back true proves that the stored flag was used.
    bool convex = true;
    PPtr<Object> mesh;
};

TEST_F(MeshColliderTest, TheStoredFormKeepsTheConvexFlagBeforeTheMesh)
{
    MeshCollider& collider = Place<MeshCollider>("Stored", Vector3f(0, 0, 0));
    StoredMeshCollider stored;
    stored.isTrigger = true;
    ReadStored(stored, collider);
    EXPECT_TRUE(collider.GetConvex());
    // Only a convex collider may be a trigger, so this also depends on the convex flag having been
    // read.
    EXPECT_TRUE(collider.GetIsTrigger());
    // The stored reference is null, which reads back as instance ID 0, and without a mesh there is
    // no shape.
    EXPECT_EQ(0, collider.GetMeshInstanceID());
    EXPECT_EQ(nullptr, collider.GetShape());
}
}  // namespace
