// The camera's ray tests as the game's movement controller uses them: the
// camera's own layers decide (never layer 2, whatever mask the script
// passes), a rigid body's game object stands for its colliders, and a ray
// that cannot be cast gives null without reaching the physics module.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Rigidbody.h"
#include "PhysicsTestScene.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics2D/BoxCollider2D.h"

namespace
{
using MoxelEngine::Vector3;
using ostrac::Ref;

constexpr float kFar = 1000.0f;
// Bit 2 alone, the value 4. If the camera used this mask, its rays would hit just the box on layer
// 2, which makes a wrongly used mask easy to see.
constexpr int32_t kOnlyLayerTwo = 1 << 2;
const MoxelEngine::Ray kAlongZ(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));

// A ray with the direction as given, not normalised.
MoxelEngine::Ray RayAlong(Vector3 direction)
{
    // The fields are set directly so that a zero or very short direction reaches the camera
    // unchanged.
    MoxelEngine::Ray ray;
    ray.m_Origin = Vector3(0, 0, 0);
    ray.m_Direction = direction;
    return ray;
}

std::string NameOf(const Ref<MoxelEngine::GameObject>& gameObject)
{
    // A null result becomes "(none)", so hits and misses are compared as plain strings and a
    // failure shows which object was hit.
    return gameObject ? std::string(ostrac::StringToUtf8(gameObject->name().Get()).c_str()) : "(none)";
}

// A ray-cast service that only counts the casts it is asked for.
class CountingRaycast final : public IRaycast
{
public:
    int BatchIntersect(const BatchedSegment*, int, BatchedHit*, uint32_t, bool) override { return 0; }
    bool Raycast(const ::Ray&, uint32_t, RaycastHit&, float) override
    {
        // Counted before the miss is reported; since the answer is false for any ray, only the
        // count tells whether the service was reached.
        ++casts;
        return false;
    }
    void RaycastAll(const ::Ray&, uint32_t, std::vector<RaycastHit>&, float) override {}
    Moxel::GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

    int casts = 0;
};

class CameraRaycastScript : public PhysicsTestScene
{
protected:
    CameraRaycastScript() : m_Camera(Create("Main Camera")->AddComponent<MoxelEngine::Camera>()) {}
    // One test points the service at a local object and then at null, so the PhysX service is put
    // back here for whatever test runs next.
    ~CameraRaycastScript() override { InstallPhysXRaycast(); }

    ::Camera& NativeCamera() { return *NativeOf<::Camera>(m_Camera.Get()); }

    Ref<MoxelEngine::Camera> m_Camera;
};

TEST_F(CameraRaycastScript, TheCamerasLayersDecideAndLayerTwoNeverTakesPart)
{
    // Three boxes stand in the ray's path at depths 5, 10 and 15. The nearest is on layer 2, so a
    // cast that let that layer in would answer "Ignored".
    PlaceBox("Ignored", Vector3(0, 0, 5), Vector3(1, 1, 1), 2);
    PlaceBox("Shelf", Vector3(0, 0, 10), Vector3(1, 1, 1), 3);
    PlaceBox("Floor", Vector3(0, 0, 15), Vector3(1, 1, 1));

    EXPECT_EQ("Shelf", NameOf(m_Camera->RaycastTry(kAlongZ, kFar, kOnlyLayerTwo))) << "the script's mask is not used";
    // Every bit but bit 3 is set, so the ray passes through Shelf at depth 10 and goes on to Floor
    // at 15.
    NativeCamera().SetCullingMask(~(1u << 3));
    EXPECT_EQ("Floor", NameOf(m_Camera->RaycastTry(kAlongZ, kFar, -1))) << "the culling mask leaves layer 3 out";
    // The camera sees layer 2 and nothing else; once that bit is cleared no layer is left, and
    // even the script's mask of -1 brings none back.
    NativeCamera().SetCullingMask(1u << 2);
    EXPECT_EQ("(none)", NameOf(m_Camera->RaycastTry(kAlongZ, kFar, -1))) << "layer 2 is cleared from the camera's";
    NativeCamera().SetCullingMask(~0u);
    // A distance of 7 reaches beyond Ignored at 5 but ends before Shelf at 10, so the miss needs
    // both the layer rule and the distance limit.
    EXPECT_EQ("(none)", NameOf(m_Camera->RaycastTry(kAlongZ, 7.0f, -1))) << "the distance bounds the ray";
}

TEST_F(CameraRaycastScript, ARigidBodysGameObjectStandsForItsColliders)
{
    Ref<MoxelEngine::GameObject> cart = Create("Cart");
    cart->AddComponent<MoxelEngine::Rigidbody>();
    // The collider sits on the child and the rigid body on the parent, which has no box of its
    // own, so the answer "Cart" can only come through the body.
    PlaceBox("Wheel", Vector3(0, 0, 5), Vector3(1, 1, 1))->transform()->SetParent(cart->transform().Get());
    EXPECT_EQ("Cart", NameOf(m_Camera->RaycastTry(kAlongZ, kFar, -1)));
}

TEST_F(CameraRaycastScript, ARayThatCannotBeCastGivesNullWithoutTouchingPhysics)
{
    CountingRaycast counting;
    SetIRaycast(&counting);
    // Each case spoils one thing, the direction or the distance, and keeps the other valid. The
    // third is a close one: 1e-7 lies just under 2^-23, which is about 1.19e-7.
    const struct
    {
        const char* what;
        MoxelEngine::Ray ray;
        float distance;
    } cases[] = {
        {"zero direction", RayAlong(Vector3(0, 0, 0)), kFar},
        {"direction of length 1e-5", RayAlong(Vector3(0, 0, 1e-5f)), kFar},
        {"distance below 2^-23", kAlongZ, 1e-7f},
        {"negative distance", kAlongZ, -1.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(nullptr, m_Camera->RaycastTry(c.ray, c.distance, -1).Get()) << c.what;
        // The 2D test has to refuse the same rays; both calls come before the count is checked.
        EXPECT_EQ(nullptr, m_Camera->RaycastTry2D(c.ray, c.distance, -1).Get()) << c.what;
    }
    EXPECT_EQ(0, counting.casts);
    // The counterpart to the zero above: without it, a service that was never asked for any ray
    // would pass too. The result is ignored because the counting service always misses.
    m_Camera->RaycastTry(kAlongZ, kFar, -1);
    EXPECT_EQ(1, counting.casts) << "a castable ray reaches the service";

    // With a box placed straight in the ray's path, null has to come from the missing service and
    // not from an empty scene.
    SetIRaycast(nullptr);
    PlaceBox("Box", Vector3(0, 0, 5), Vector3(1, 1, 1));
    EXPECT_EQ(nullptr, m_Camera->RaycastTry(kAlongZ, kFar, -1).Get()) << "no service, no hit";
}

TEST_F(CameraRaycastScript, The2DTestFindsTheColliderUnderTheRay)
{
    // The colliders stand five units apart in x, so each ray below can meet only one of them.
    const struct
    {
        const char* name;
        int32_t layer;
        float x;
    } colliders[] = {{"Card", 0, 0.0f}, {"Hidden", 2, 5.0f}};
    for (const auto& c : colliders)
    {
        Ref<MoxelEngine::GameObject> holder = Create(c.name);
        holder->set_layer(c.layer);
        holder->transform()->set_position(Vector3(c.x, 0, 0));
        // Asserted, because without its collider a holder would make the expected misses below
        // pass for the wrong reason.
        ASSERT_NE(nullptr, AddComponentByName(*NativeOf<Moxel::GameObject>(holder.Get()), "BoxCollider2D", nullptr));
    }
    // Starts at z -10 while the colliders lie at z 0, so a hit needs a distance of at least 10.
    // The last check allows 5, and that ray ends at z -5.
    const MoxelEngine::Ray down(Vector3(0, 0, -10), Vector3(0, 0, 1));
    // The script passes a mask holding only layer 2 and still gets the card on layer 0, so the 2D
    // test does not use that mask either.
    EXPECT_EQ("Card", NameOf(m_Camera->RaycastTry2D(down, kFar, kOnlyLayerTwo)));
    const MoxelEngine::Ray beside(Vector3(5, 0, -10), Vector3(0, 0, 1));
    EXPECT_EQ("(none)", NameOf(m_Camera->RaycastTry2D(beside, kFar, -1))) << "layer 2 never takes part";
    EXPECT_EQ("(none)", NameOf(m_Camera->RaycastTry2D(down, 5.0f, -1))) << "the ray ends before the collider's depth";
}
}  // namespace
