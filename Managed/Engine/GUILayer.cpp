// MoxelEngine.GUILayer, by internal call.
#include "Managed/Engine/GUILayer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GUILayerCalls.h"

namespace MoxelEngine
{
ostrac::Ref<GUIElement> GUILayer::HitTest(Vector3 screenPosition)
{
    return INTERNAL_CALL_HitTest(this, screenPosition);
}

ostrac::Ref<GUIElement> GUILayer::INTERNAL_CALL_HitTest(GUILayer* layer, Vector3& position)
{
    return ostrac::CastTo<GUIElement>(Calls::GUILayer::INTERNAL_CALL_HitTest(layer, &position));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUILayer, MoxelEngine::Behaviour) {}
