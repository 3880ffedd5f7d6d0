// Fuzz target: the 2D physics classes' stored forms (settings, rigid body,
// box, circle, edge and polygon colliders, material, the five joints, the
// constant force and the four effectors) read from a serialized file by the
// plain and byte-swapped readers, then awakened in a live 2D world and
// stepped ten times. Joints, forces and effectors are read onto a game
// object with a rigid body (an effector's with a collider it uses) beside a
// second body, with a marble touching it. The seeds are files the tools' writer makes
// of each class in both byte orders (a polygon with a hole among them);
// the first byte picks the seed, the rest is laid over it. Whatever was
// read (components are then added to a game object of the scene), the
// settings keep 32 layer rows, finite gravity and iterations of
// at least 1, materials are never negative, and no damaged number that
// reaches the library breaks the step.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/PlatformEffector2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/Physics2DClassCallbacks.h"

namespace
{
constexpr int kPhysics2DFileVersion = 15;
constexpr int kPhysics2DSteps = 10;
constexpr float kPhysics2DStep = 0.02f;

struct Physics2DSeed
{
    int classID;
    DynamicArray<uint8_t> bytes;
};
std::vector<Physics2DSeed>* g_Physics2DSeeds = nullptr;
Physics2DSettings* g_Physics2DSettings = nullptr;

template <class T>
void AddPhysics2DSeeds(T& value)
{
    for (bool bigEndian : {false, true})
    {
        SerializedFileWriter writer(kPhysics2DFileVersion, bigEndian);
        writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
        g_Physics2DSeeds->push_back(Physics2DSeed{T::kClassID, DynamicArray<uint8_t>()});
        writer.Write(g_Physics2DSeeds->back().bytes);
    }
}

Moxel::GameObject* MakePhysics2DActiveGameObject()
{
    auto* gameObject = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    gameObject->Reset();
    gameObject->AwakeFromLoad(4);
    AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr);
    gameObject->Activate();
    return gameObject;
}

void Step()
{
    for (int i = 0; i < kPhysics2DSteps; ++i)
        GetPhysics2DManager()->FixedUpdate(kPhysics2DStep);
}

// A ground box under a dynamic body, so that what was read meets something.
struct Scene
{
    Moxel::GameObject* ground = MakePhysics2DActiveGameObject();
    Moxel::GameObject* holder = MakePhysics2DActiveGameObject();

    Scene()
    {
        ground->QueryTransform()->SetPosition(Vector3f(0.0f, -1.0f, 0.0f));
        static_cast<BoxCollider2D*>(AddComponentToGameObject(*ground, BoxCollider2D::kClassID, nullptr))
            ->SetSize(Vector2f(20.0f, 1.0f));
    }
    ~Scene()
    {
        DestroyObjectWithChecks(holder, false);
        DestroyObjectWithChecks(ground, false);
    }
};

// The component is read on its own, as a file's entry is, and then added
// to a game object of the scene, which takes it away with it.
template <class T>
void ReadComponentAndStep(const DynamicArray<uint8_t>& bytes, bool withBody)
{
    Scene scene;
    if (withBody)
        AddComponentToGameObject(*scene.holder, Rigidbody2D::kClassID, nullptr);
    T* component = ProduceObject<T>();
    ReadStoredFileInto(bytes, *component, [&] {
        scene.holder->AddComponentInternal(component);
        Step();
    });
    if (component->GetGameObjectPtr() == nullptr)
        DestroySingleObject(component);
}

bool IsFinitePose(const Moxel::GameObject& gameObject)
{
    const Vector3f position = gameObject.QueryTransform()->GetPosition();
    return std::isfinite(position.x) && std::isfinite(position.y);
}

// A behaviour acting on a body: read on its own, then added to a game
// object with a rigid body and a box (used by an effector), beside a second
// body and with a marble resting on the box; awakened as loading does. No
// body ends up at a position that is not finite.
template <class T>
void ReadBehaviourAndStep(const DynamicArray<uint8_t>& bytes)
{
    Scene scene;
    scene.holder->QueryTransform()->SetPosition(Vector3f(0.0f, 0.5f, 0.0f));
    AddComponentToGameObject(*scene.holder, Rigidbody2D::kClassID, nullptr);
    auto* box = static_cast<BoxCollider2D*>(AddComponentToGameObject(*scene.holder, BoxCollider2D::kClassID, nullptr));
    box->SetUsedByEffector(true);
    Moxel::GameObject* second = MakePhysics2DActiveGameObject();
    second->QueryTransform()->SetPosition(Vector3f(3.0f, 0.5f, 0.0f));
    AddComponentToGameObject(*second, Rigidbody2D::kClassID, nullptr);
    Moxel::GameObject* marble = MakePhysics2DActiveGameObject();
    marble->QueryTransform()->SetPosition(Vector3f(0.0f, 1.2f, 0.0f));
    AddComponentToGameObject(*marble, Rigidbody2D::kClassID, nullptr);
    static_cast<CircleCollider2D*>(AddComponentToGameObject(*marble, CircleCollider2D::kClassID, nullptr))
        ->SetRadius(0.2f);
    T* component = ProduceObject<T>();
    ReadStoredFileInto(bytes, *component, [&] {
        component->CheckConsistency();
        scene.holder->AddComponentInternal(component);
        component->AwakeFromLoad(0);
        Step();
        for (const Moxel::GameObject* body : {scene.holder, second, marble})
            FuzzCheck(IsFinitePose(*body));
    });
    if (component->GetGameObjectPtr() == nullptr)
        DestroySingleObject(component);
    DestroyObjectWithChecks(marble, false);
    DestroyObjectWithChecks(second, false);
}

// The behaviours' classes, each with its read.
struct BehaviourRead
{
    int classID;
    void (*read)(const DynamicArray<uint8_t>&);
};
const BehaviourRead kBehaviourReads[] = {
    {SpringJoint2D::kClassID, &ReadBehaviourAndStep<SpringJoint2D>},
    {DistanceJoint2D::kClassID, &ReadBehaviourAndStep<DistanceJoint2D>},
    {HingeJoint2D::kClassID, &ReadBehaviourAndStep<HingeJoint2D>},
    {SliderJoint2D::kClassID, &ReadBehaviourAndStep<SliderJoint2D>},
    {WheelJoint2D::kClassID, &ReadBehaviourAndStep<WheelJoint2D>},
    {ConstantForce2D::kClassID, &ReadBehaviourAndStep<ConstantForce2D>},
    {AreaEffector2D::kClassID, &ReadBehaviourAndStep<AreaEffector2D>},
    {PointEffector2D::kClassID, &ReadBehaviourAndStep<PointEffector2D>},
    {PlatformEffector2D::kClassID, &ReadBehaviourAndStep<PlatformEffector2D>},
    {SurfaceEffector2D::kClassID, &ReadBehaviourAndStep<SurfaceEffector2D>},
};

void CheckSettings(Physics2DSettings& settings)
{
    FuzzCheck(settings.GetLayerCollisionMatrix().size() == 32);
    FuzzCheck(std::isfinite(settings.GetGravity().x) && std::isfinite(settings.GetGravity().y));
    FuzzCheck(settings.GetVelocityIterations() >= 1 && settings.GetPositionIterations() >= 1);
    SetManagerPtrInContext(Physics2DSettings::kManagerContextSlot, &settings);
    settings.AwakeFromLoad(0);
    {
        Scene scene;
        AddComponentToGameObject(*scene.holder, Rigidbody2D::kClassID, nullptr);
        AddComponentToGameObject(*scene.holder, CircleCollider2D::kClassID, nullptr);
        Step();
    }
    SetManagerPtrInContext(Physics2DSettings::kManagerContextSlot, g_Physics2DSettings);
}

void CheckMaterial(PhysicsMaterial2D& material)
{
    FuzzCheck(material.GetFriction() >= 0.0f && material.GetBounciness() >= 0.0f);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterPhysics2DClassCallbacks();
    InstallPhysics2DModule();
    StartObjectModel();
    g_Physics2DSettings = ProduceObject<Physics2DSettings>();
    g_Physics2DSettings->Reset();
    SetManagerPtrInContext(Physics2DSettings::kManagerContextSlot, g_Physics2DSettings);
    g_Physics2DSettings->AwakeFromLoad(0);

    g_Physics2DSeeds = new std::vector<Physics2DSeed>();
    AddPhysics2DSeeds(*g_Physics2DSettings);
    auto seedOf = [](auto* object) {
        object->Reset();
        AddPhysics2DSeeds(*object);
        DestroySingleObject(object);
    };
    seedOf(ProduceObject<Rigidbody2D>());
    seedOf(ProduceObject<BoxCollider2D>());
    seedOf(ProduceObject<CircleCollider2D>());
    seedOf(ProduceObject<EdgeCollider2D>());
    seedOf(ProduceObject<PhysicsMaterial2D>());
    seedOf(ProduceObject<SpringJoint2D>());
    seedOf(ProduceObject<DistanceJoint2D>());
    seedOf(ProduceObject<HingeJoint2D>());
    seedOf(ProduceObject<SliderJoint2D>());
    seedOf(ProduceObject<WheelJoint2D>());
    seedOf(ProduceObject<ConstantForce2D>());
    seedOf(ProduceObject<AreaEffector2D>());
    seedOf(ProduceObject<PointEffector2D>());
    seedOf(ProduceObject<PlatformEffector2D>());
    seedOf(ProduceObject<SurfaceEffector2D>());
    PolygonCollider2D* polygon = ProduceObject<PolygonCollider2D>();
    Polygon2D ring;
    const Vector2f outer[] = {Vector2f(-2, -2), Vector2f(-2, 2), Vector2f(2, 2), Vector2f(2, -2)};
    const Vector2f hole[] = {Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)};
    ring.SetPathCount(2);
    ring.SetPath(0, outer, 4);
    ring.SetPath(1, hole, 4);
    polygon->SetPolygon(ring);
    AddPhysics2DSeeds(*polygon);
    DestroySingleObject(polygon);
}

void FuzzOneInput(const FuzzInput& input)
{
    const Physics2DSeed& seed = (*g_Physics2DSeeds)[input.selector % g_Physics2DSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    for (const BehaviourRead& behaviour : kBehaviourReads)
    {
        if (behaviour.classID == seed.classID)
        {
            behaviour.read(bytes);
            return;
        }
    }
    switch (seed.classID)
    {
        case Physics2DSettings::kClassID:
            ReadStoredFileIntoNew<Physics2DSettings>(bytes, CheckSettings);
            break;
        case PhysicsMaterial2D::kClassID:
            ReadStoredFileIntoNew<PhysicsMaterial2D>(bytes, CheckMaterial);
            break;
        case Rigidbody2D::kClassID:
            ReadComponentAndStep<Rigidbody2D>(bytes, false);
            break;
        case BoxCollider2D::kClassID:
            ReadComponentAndStep<BoxCollider2D>(bytes, true);
            break;
        case CircleCollider2D::kClassID:
            ReadComponentAndStep<CircleCollider2D>(bytes, true);
            break;
        case EdgeCollider2D::kClassID:
            ReadComponentAndStep<EdgeCollider2D>(bytes, true);
            break;
        default:
            ReadComponentAndStep<PolygonCollider2D>(bytes, true);
            break;
    }
}
