// The 2D physics module's create and release callbacks.
#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Physics2D/Physics2DManager.h"

namespace
{
Physics2DManager* g_Manager = nullptr;

void CreatePhysics2DModule()
{
    if (g_Manager != nullptr)
        return;
    g_Manager = LabelNewObject<Physics2DManager>(kMemPhysics2DId);
    SetIPhysics2D(g_Manager);
}

void NoPhysics2DModuleWork() {}

void ReleasePhysics2DModule()
{
    if (GetIPhysics2D() == g_Manager)
        SetIPhysics2D(nullptr);
    LabelDeleteObject(g_Manager, kMemPhysics2DId);
    g_Manager = nullptr;
}
}  // namespace

Physics2DManager* GetPhysics2DManager()
{
    // A stand-in for the interface (tests install one) is no manager.
    return g_Manager != nullptr && GetIPhysics2D() == g_Manager ? g_Manager : nullptr;
}

void RegisterPhysics2DModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoPhysics2DModuleWork, &CreatePhysics2DModule, &ReleasePhysics2DModule);
}

void InstallPhysics2DModule() { SetBuiltinModuleRegistration(BuiltinModule::kPhysics2D, &RegisterPhysics2DModule); }
