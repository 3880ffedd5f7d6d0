// Physic materials: the values their kit material gets (bounciness kept to
// 0-1), the old "bouncyness" data, a refused kit material leaving its
// colliders on the default one, and the kit's refusal of a bad combine mode.
#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A material's fields as stored, the bounciness under its old name.
struct StoredMaterial
{
    static const char* GetTypeString() { return "PhysicMaterial"; }
    // The calls run in the order in which the fields are stored. The bounciness name is a member
    // instead of a literal, so one struct can write both the current and the old form.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(dynamicFriction, "dynamicFriction");
        transfer.Transfer(staticFriction, "staticFriction");
        transfer.Transfer(bounciness, bouncinessName);
        transfer.Transfer(frictionCombine, "frictionCombine");
        transfer.Transfer(bounceCombine, "bounceCombine");
    }
    std::string name = "Floor";
    float dynamicFriction = 0.4f;
    float staticFriction = 0.5f;
    float bounciness = 0.3f;
    // The two modes differ on purpose of the checks: 1 must reach the kit as eMIN for friction and
    // 3 as eMAX for bounce, so a swap of the two fields would show.
    int frictionCombine = 1;
    int bounceCombine = 3;
    const char* bouncinessName = "bounciness";
};

// Points every reference it visits at one object.
class PointEveryReferenceAt final : public GenerateIDFunctor
{
public:
    explicit PointEveryReferenceAt(int32_t instanceID) : m_InstanceID(instanceID) {}
    // The incoming ID is ignored, so a reference that was unset is also pointed at the object.
    int32_t MapInstanceID(int32_t, TransferMetaFlags) override { return m_InstanceID; }

private:
    int32_t m_InstanceID;
};

class PhysicMaterialTest : public PhysicsScene
{
protected:
    void TearDown() override
    {
        // Destroys what Load made before the base class takes its own set-up down. Load records
        // each material before reading it, so one whose read failed is destroyed here too.
        for (PhysicMaterial* material : m_Materials)
            DestroySingleObject(material);
        PhysicsScene::TearDown();
    }

    // Takes a material through the real loading path: the struct is written as a single-object
    // file, read into a new PhysicMaterial and awoken. The result stays owned by the fixture. A
    // failed read is reported with EXPECT, because ASSERT cannot leave a function that returns a
    // reference.
    PhysicMaterial& Load(StoredMaterial stored)
    {
        PhysicMaterial* material = ProduceObject<PhysicMaterial>();
        m_Materials.push_back(material);
        EXPECT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, PhysicMaterial::kClassID), *material).read);
        // Reading fills the asset's fields. Awaking is the step that carries them to the kit
        // material, so the tests look at the kit only after it.
        material->AwakeFromLoad(0);
        return *material;
    }

    std::vector<PhysicMaterial*> m_Materials;
};

TEST_F(PhysicMaterialTest, BouncinessReachesTheKitWithinZeroToOne)
{
    const struct
    {
        float stored;
        // The limit applies to the kit's copy only: a stored 1.5 gives the kit 1 while
        // GetBounciness still returns 1.5, and -0.2 gives 0. The value 0.3 lies in range and
        // passes unchanged.
        float kit;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}};
    for (const auto& c : cases)
    {
        StoredMaterial stored;
        stored.bounciness = c.stored;
        PhysicMaterial& material = Load(stored);
        ASSERT_NE(nullptr, material.GetKitMaterial());
        EXPECT_EQ(c.stored, material.GetBounciness()) << "the asset keeps its value";
        EXPECT_EQ(c.kit, material.GetKitMaterial()->getRestitution());
        EXPECT_EQ(0.4f, material.GetKitMaterial()->getDynamicFriction());
        EXPECT_EQ(0.5f, material.GetKitMaterial()->getStaticFriction());
        EXPECT_EQ(physx::PxCombineMode::eMIN, material.GetKitMaterial()->getFrictionCombineMode());
        EXPECT_EQ(physx::PxCombineMode::eMAX, material.GetKitMaterial()->getRestitutionCombineMode());
    }
}

TEST_F(PhysicMaterialTest, TheOldBouncinessNameLoadsIntoBounciness)
{
    StoredMaterial stored;
    stored.bouncinessName = "bouncyness";
    // Differs from the struct's usual 0.3, so the result can only come from this field under its
    // old name.
    stored.bounciness = 0.75f;
    EXPECT_EQ(0.75f, Load(stored).GetBounciness());
}

TEST_F(PhysicMaterialTest, ARefusedMaterialLeavesItsCollidersOnTheDefault)
{
    StoredMaterial stored;
    // The kit refuses a negative friction, which leaves the asset loaded but without a kit
    // material.
    stored.dynamicFriction = -1.0f;
    LogCapture log;
    PhysicMaterial& material = Load(stored);
    EXPECT_EQ(nullptr, material.GetKitMaterial());
    EXPECT_TRUE(log.Contains(
        "Could not create Material. Maybe you have too many materials in your scene. Only 65535 are allowed."));

    BoxCollider& box = PlaceBox("Slab", Vector3f(0.0f, 0.0f, 5.0f));
    PPtr<PhysicMaterial> reference;
    reference.SetInstanceID(material.GetInstanceID());
    // The reference itself is valid. Only the kit material behind it is missing, so the collider
    // has to fall back instead of passing null to its shape.
    box.SetMaterial(reference);
    physx::PxMaterial* used = nullptr;
    box.GetShape()->getMaterials(&used, 1);
    physx::PxMaterial* first = nullptr;
    // Index 0 is the first material the kit holds, which is the default one that colliders without
    // a usable material share.
    gPhysicsSDK->getMaterials(&first, 1, 0);
    EXPECT_EQ(first, used);
}

TEST_F(PhysicMaterialTest, AColliderWithAMaterialUsesItsKitMaterial)
{
    PhysicMaterial& material = Load(StoredMaterial{});
    BoxCollider& box = PlaceBox("Slab", Vector3f(0.0f, 0.0f, 5.0f));
    PPtr<PhysicMaterial> reference;
    reference.SetInstanceID(material.GetInstanceID());
    box.SetMaterial(reference);
    physx::PxMaterial* used = nullptr;
    box.GetShape()->getMaterials(&used, 1);
    // Compares pointers, not values: the shape must use the material's own kit object, so that
    // later changes to the asset reach it.
    EXPECT_EQ(material.GetKitMaterial(), used);
}

TEST_F(PhysicMaterialTest, TheManagersDefaultMaterialGovernsCollidersWithoutOne)
{
    PhysicMaterial& material = Load(StoredMaterial{});
    PointEveryReferenceAt pointer(material.GetInstanceID());
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    remap.SetGenerateIDFunctor(&pointer);
    // The remap visits the manager's references and swaps each for the loaded material, which sets
    // the default material without a setter. It changes the reference only; the cached pointer
    // follows when the manager awakes.
    m_Manager->VirtualTransferPPtrRemap(remap);
    ASSERT_EQ(material.GetInstanceID(), m_Manager->GetDefaultMaterialInstanceID());
    m_Manager->AwakeFromLoad(0);
    EXPECT_EQ(&material, m_Manager->GetCachedDefaultMaterial());

    BoxCollider& box = PlaceBox("Plain", Vector3f(0.0f, 0.0f, 5.0f));
    physx::PxMaterial* used = nullptr;
    box.GetShape()->getMaterials(&used, 1);
    EXPECT_EQ(0.4f, used->getDynamicFriction());
    EXPECT_EQ(0.5f, used->getStaticFriction());
    EXPECT_EQ(0.3f, used->getRestitution());

    StoredMaterial changed;
    changed.dynamicFriction = 0.1f;
    // Reads into the same object, so its instance ID stays and the manager still refers to it. The
    // collider is not touched again, yet its friction must go from 0.4 to 0.1 once the material
    // awakes.
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(changed, PhysicMaterial::kClassID), material).read);
    material.AwakeFromLoad(0);
    EXPECT_EQ(0.1f, used->getDynamicFriction()) << "awaking the default material again reaches every plain collider";
    // Puts the plain colliders' material back to averaging, so that the minimum and maximum modes
    // loaded here do not stay on it.
    used->setFrictionCombineMode(physx::PxCombineMode::eAVERAGE);
    used->setRestitutionCombineMode(physx::PxCombineMode::eAVERAGE);
}

TEST_F(PhysicMaterialTest, TheKitRefusesACombineModeOutOfRangeAndKeepsTheOld)
{
    PhysicMaterial& material = Load(StoredMaterial{});
    LogCapture log;
    // The modes run from 0 to 3, so 9 lies above the range and -1 below it. Each call logs one
    // error and leaves the loaded mode in place.
    material.GetKitMaterial()->setFrictionCombineMode(static_cast<physx::PxCombineMode::Enum>(9));
    material.GetKitMaterial()->setRestitutionCombineMode(static_cast<physx::PxCombineMode::Enum>(-1));
    EXPECT_EQ(physx::PxCombineMode::eMIN, material.GetKitMaterial()->getFrictionCombineMode());
    EXPECT_EQ(physx::PxCombineMode::eMAX, material.GetKitMaterial()->getRestitutionCombineMode());
    EXPECT_EQ(2u, log.Count("invalid combine mode"));
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    // The mode is a set of bits, so the error bits are masked out and compared instead of testing
    // the whole value.
    EXPECT_EQ(kLogModeError, entries[0].mode & kLogModeError) << "reported as an error";
}
}  // namespace
