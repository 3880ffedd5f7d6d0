// Fuzz target: the physics manager's stored settings and a capsule
// collider's stored fields read from a serialized file by the plain,
// byte-swapped and converting readers, with the physics kit running. The
// seeds are files the tools' writer makes of the manager and the capsule
// (both byte orders) and of the manager's older layout with the misspelt
// bounce threshold; the first byte picks the seed, the rest is laid over
// it. Whatever was read, the layer matrix has its 32 rows, every layer
// pair can be asked, the solver count is within 1-100, the contact offset
// is above 0, and the checked capsule's axis is one of the three.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
constexpr int kPhysicsSettingsFileVersion = 15;

// The layout with the old field name and a short matrix.
struct OlderPhysicsSettings
{
    static const char* GetTypeString() { return "PhysicsManager"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gravity, "m_Gravity");
        transfer.Transfer(bounce, "m_BounceTreshold");
        transfer.Transfer(solverIterations, "m_SolverIterationCount");
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
    Vector3f gravity{0.0f, -3.0f, 0.0f};
    float bounce = 4.0f;
    int solverIterations = 300;
    std::vector<uint32_t> matrix{1u, 2u, 3u};
};

struct PhysicsSettingsSeed
{
    int classID;
    DynamicArray<uint8_t> bytes{kMemTempAllocId};
};

std::vector<PhysicsSettingsSeed>* g_PhysicsSettingsSeeds = nullptr;

template <class T>
void AddPhysicsSettingsSeed(T& value, int classID, bool bigEndian)
{
    SerializedFileWriter writer(kPhysicsSettingsFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(classID));
    g_PhysicsSettingsSeeds->push_back(PhysicsSettingsSeed{classID});
    writer.Write(g_PhysicsSettingsSeeds->back().bytes);
}

void BuildPhysicsSettingsSeeds()
{
    g_PhysicsSettingsSeeds = new std::vector<PhysicsSettingsSeed>();
    for (bool bigEndian : {false, true})
    {
        PhysicsManager manager(kMemManagerId, kCreateAndRegister);
        AddPhysicsSettingsSeed(manager, PhysicsManager::kClassID, bigEndian);
        OlderPhysicsSettings older;
        AddPhysicsSettingsSeed(older, PhysicsManager::kClassID, bigEndian);
        CapsuleCollider capsule(kMemBaseObjectId, kCreateAndRegister);
        AddPhysicsSettingsSeed(capsule, CapsuleCollider::kClassID, bigEndian);
    }
}

void CheckManager(const PhysicsManager& manager)
{
    FuzzCheck(manager.GetLayerCollisionMatrix().size() == PhysicsManager::kLayerCount);
    for (int a = 0; a < PhysicsManager::kLayerCount; ++a)
        for (int b = 0; b < PhysicsManager::kLayerCount; ++b)
            (void)manager.GetIgnoreCollision(a, b);
    FuzzCheck(manager.GetSolverIterationCount() >= PhysicsManager::kMinimumSolverIterationCount &&
              manager.GetSolverIterationCount() <= PhysicsManager::kMaximumSolverIterationCount);
    FuzzCheck(manager.GetDefaultContactOffset() > 0.0f);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterPhysicsClassCallbacks();
    StartObjectModel();
    BuildPhysicsSettingsSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    const PhysicsSettingsSeed& seed = (*g_PhysicsSettingsSeeds)[input.selector % g_PhysicsSettingsSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == PhysicsManager::kClassID)
    {
        PhysicsManager manager(kMemManagerId, kCreateAndRegister);
        ReadStoredFileInto(bytes, manager, [&manager] { CheckManager(manager); });
        return;
    }
    CapsuleCollider capsule(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, capsule, [&capsule] {
        capsule.CheckConsistency();
        FuzzCheck(capsule.GetDirection() >= 0 && capsule.GetDirection() <= 2);
        const physx::PxCapsuleGeometry geometry = capsule.GetScaledRadiusAndLength(Vector3f(1.0f, 1.0f, 1.0f));
        FuzzCheck(!(geometry.halfHeight < 0.0f));
    });
}
