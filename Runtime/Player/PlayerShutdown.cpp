// Engine shutdown: every object destroyed in passes, then the services in
// the reverse order of their start.
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Player/PlayerReflectionProbeServices.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Renderers/DeferredLightingStage.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Hide flag 4: the object survives single-mode scene loads.
constexpr uint32_t kKeepAcrossSceneLoads = 4;

bool IsKept(const Object& object) { return (object.GetHideFlags() & kKeepAcrossSceneLoads) != 0; }

// One pass over a fresh list of the class's objects; each ID is looked up
// again, since an earlier destruction of the pass may have taken it along.
template <class Action>
void ForEachLiveObject(int classID, Action&& action)
{
    InstanceIDList instanceIDs;
    Object::FindAllDerivedObjectIDs(classID, &instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            action(*object);
    }
}

void DestroyGameObjects(bool spareKept)
{
    ForEachLiveObject(Moxel::GameObject::kClassID, [spareKept](Object& gameObject) {
        if (!gameObject.IsPersistent() && !(spareKept && IsKept(gameObject)))
            DestroyObjectWithChecks(&gameObject, false);
    });
}

void DeleteNonManagers(bool spareKept)
{
    ForEachLiveObject(Object::kClassID, [spareKept](Object& object) {
        if (!object.IsDerivedFrom(GameManager::kClassID) && !(spareKept && IsKept(object)))
            Object::DestroyUnderLock(&object);
    });
}

// Before the object-creation lock is taken: the persistent manager's mutex
// comes before that lock everywhere (a loading thread takes them in that
// order), so no thread waits for one while holding the other the other way.
void UnpersistContextManagers()
{
    PersistentManagerInterface* persistent = GetPersistentManagerInterface();
    if (persistent == nullptr)
        return;
    for (int slot = ManagerContext::kSlotCount - 1; slot >= 1; --slot)
    {
        if (Object* manager = GetManagerFromContext(slot))
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
    }
}

// Slot 0, the player settings, goes last: deleting a manager clears every
// slot that holds it, so nothing can reach a freed manager through its slot.
void DeleteContextManagers()
{
    for (int slot = ManagerContext::kSlotCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerFromContext(slot);
        if (manager == nullptr)
            continue;
        Object::DestroyUnderLock(manager);
        SetManagerPtrInContext(slot, nullptr);
    }
}
}  // namespace

void CleanupAllObjects()
{
    DestroyGameObjects(true);
    DestroyGameObjects(false);
    UnpersistContextManagers();
    LockObjectCreation();
    if (TextRendering::ITextRendering* text = GetITextRendering())
        text->FlushTextMeshGenerators();
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->Cleanup();
    // The pool has destroyed the grab textures.
    GrabPass::Reset();
    DeleteNonManagers(true);
    DeleteNonManagers(false);
    DeleteContextManagers();
    ForEachLiveObject(Object::kClassID, [](Object& object) { Object::DestroyUnderLock(&object); });
    SetManagerPtrInContext(0, nullptr);
    ForEachLiveObject(Material::kClassID, [](Object& object) { static_cast<Material&>(object).ReleaseProperties(); });
    UnlockObjectCreation();
}

void ShutdownEngine()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    // The deferred lighting materials are kept by instance ID for the run: a
    // later start must not find an ID that names another object by then.
    CleanupLightingStageMaterials();
    CleanupEffectShaderMaterials();
    // The GI clients let go of the scene's lights and data while they exist.
    if (HasGISceneManager())
        GetGISceneManager()->ResetClients();
    CleanupAllObjects();
    StopObjectModel();
    DestroyRenderBufferManager();
    DestroyGUIManager();
    ShutdownEngineGraphics();
    CleanupBatchDelete();
    DestroyJobQueue();
    ReleaseScreenManager();
    ResetLogMessageOnce();
    SetActiveColorSpaceQuery(nullptr);
    UninstallPlayerReflectionProbeServices();
    UninstallPlayerCameraServices();
}
