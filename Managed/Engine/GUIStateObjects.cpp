/*
 * Looks up the object kept under a control ID and hands it back if its class fits, else creates
 * one and stores it under that ID. An ID holds one object at a time, so asking for two types in
 * turn loses the state at each switch.
 */
#include "Managed/Engine/GUIStateObjects.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
ostrac::Ref<ostrac::Dictionary<int32_t, ostrac::Ref<ostrac::Object>>> GUIStateObjects::s_StateCache;

ostrac::Ref<ostrac::Object> GUIStateObjects::GetStateObject(ostrac::Object* t, int32_t controlID)
{
    ostrac::Class* klass = ostrac::ClassFromTypeObject(t);
    // Raised before the cache is touched, so a bad type leaves the stored object alone.
    if (klass == nullptr)
        ostrac::RaiseArgumentNull("t");
    if (!s_StateCache)
        s_StateCache = ostrac::Dictionary<int32_t, ostrac::Ref<ostrac::Object>>::Create();
    ostrac::Ref<ostrac::Object> kept;
    if (s_StateCache->TryGetValue(controlID, kept) && kept && kept->GetClass() == klass)
        return kept;
    kept = klass->Instantiate();
    s_StateCache->set_Item(controlID, kept);
    return kept;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIStateObjects, ostrac::Object) { OSTRAC_STATIC_FIELD(s_StateCache).Private(); }
