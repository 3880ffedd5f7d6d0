// The terrain-physics module's callbacks and the collider it adds for terrains.
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"

void TerrainPhysicsModule::SetTerrainColliderData(Moxel::GameObject& gameObject, Object* terrainData)
{
    // Adds a component on each call. The result is null if none could be added or it is of another
    // class; the terrain data is then not assigned.
    auto* collider = dynamic_cast<TerrainCollider*>(AddComponentByName(gameObject, "TerrainCollider", nullptr));
    // Instance ID 0 stands for no terrain data. SetTerrainData builds the shape at once when the
    // reference changes.
    if (collider != nullptr)
        collider->SetTerrainData(PPtr<TerrainData>(terrainData != nullptr ? terrainData->GetInstanceID() : 0));
}

namespace
{
TerrainPhysicsModule* g_Module = nullptr;

void CreateTerrainPhysicsModule()
{
    // A repeated create keeps the first module instead of leaking it.
    if (g_Module != nullptr)
        return;
    g_Module = LabelNewObject<TerrainPhysicsModule>(kMemTerrainPhysicsId);
    SetITerrainPhysics(g_Module);
}

void NoTerrainPhysicsModuleWork() {}

void ReleaseTerrainPhysicsModule()
{
    // Clears the interface only if it still points at this module, so another installed
    // implementation is left alone. It comes before the delete, so that no caller is handed a
    // deleted object.
    if (GetITerrainPhysics() == g_Module)
        SetITerrainPhysics(nullptr);
    LabelDeleteObject(g_Module, kMemTerrainPhysicsId);
    g_Module = nullptr;
}
}  // namespace

void RegisterTerrainPhysicsModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoTerrainPhysicsModuleWork, &CreateTerrainPhysicsModule, &ReleaseTerrainPhysicsModule);
}

void InstallTerrainPhysicsModule()
{
    // Only stores the registration function; the module itself is made when the create callback
    // runs.
    SetBuiltinModuleRegistration(BuiltinModule::kTerrainPhysics, &RegisterTerrainPhysicsModule);
}
