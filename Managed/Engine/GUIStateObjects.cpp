#include "Managed/Engine/GUIStateObjects.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
std::unordered_map<int32_t, ostrac::Ref<ostrac::Object>>& GUIStateObjects::StateCache()
{
    static std::unordered_map<int32_t, ostrac::Ref<ostrac::Object>> s_StateCache;
    return s_StateCache;
}

ostrac::Ref<ostrac::Object> GUIStateObjects::GetStateObject(ostrac::Object* t, int32_t controlID)
{
    ostrac::Class* klass = ostrac::ClassFromTypeObject(t);
    if (klass == nullptr)
        ostrac::RaiseArgumentNull("t");
    ostrac::Ref<ostrac::Object>& kept = StateCache()[controlID];
    if (kept && kept->GetClass() == klass)
        return kept;
    kept = klass->Instantiate();
    return kept;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIStateObjects, ostrac::Object) {}
