// MoxelEngine.GUILayer, by internal call.
#include "Managed/Engine/GUILayer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<GUIElement> GUILayer::HitTest(Vector3 screenPosition)
{
    return INTERNAL_CALL_HitTest(this, screenPosition);
}

ostrac::Ref<GUIElement> GUILayer::INTERNAL_CALL_HitTest(GUILayer* layer, Vector3& position)
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::Object>(ostrac::Object*, Vector3*)> call(
        "MoxelEngine.GUILayer::INTERNAL_CALL_HitTest(MoxelEngine.GUILayer,MoxelEngine.Vector3&)");
    return ostrac::CastTo<GUIElement>(call(layer, &position));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUILayer, MoxelEngine::Behaviour, "GUILayer") {}
