// The raycast result's validity, text and registration.
#include "Managed/EngineUI/EventSystems/RaycastResult.h"

#include <string>

#include "Managed/Engine/Camera.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"
#include "Managed/EngineUI/EventSystems/EventText.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::EventSystems
{
// Decides whether a raycast result is usable and writes its values out as text. A result counts
// only if both its raycaster and its game object are non-null by the engine's own test, and
// ToString relies on that check before it reads from either.
bool RaycastResult::isValid() const
{
    return !MoxelEngine::Object::EqualsNull(module.Get()) && !MoxelEngine::Object::EqualsNull(m_GameObject.Get());
}

ostrac::Ref<ostrac::String> RaycastResult::ToString() const
{
    // This must come first: the lines below call through module, which is null in a default or
    // cleared result.
    if (!isValid())
        return ostrac::String::Create("");
    std::string text = "Name: " + TextOf(m_GameObject.Get());
    text += "\nmodule: " + TextOf(module.Get());
    // This is the camera on the raycaster's own object. It can differ from the raycaster's
    // eventCamera, which for a physics raycaster may be the main camera.
    text += "\nmodule camera: " + TextOf(module->GetComponent<Camera>().Get());
    text += "\ndistance: " + TextOf(distance);
    text += "\nindex: " + TextOf(index);
    text += "\ndepth: " + TextOf(depth);
    text += "\nworldNormal: " + TextOf(worldNormal);
    text += "\nworldPosition: " + TextOf(worldPosition);
    text += "\nmodule.sortOrderPriority: " + TextOf(module->sortOrderPriority());
    text += "\nmodule.renderOrderPriority: " + TextOf(module->renderOrderPriority());
    text += "\nsortingLayer: " + TextOf(sortingLayer);
    text += "\nsortingOrder: " + TextOf(sortingOrder);
    return ostrac::String::Create(text.c_str());
}
}  // namespace MoxelEngine::EventSystems

OSTRAC_STRUCT_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::RaycastResult)
{
    // Registered as private although the C++ member is public; the remaining fields carry no such
    // mark.
    OSTRAC_FIELDS(m_GameObject).Private();
    OSTRAC_FIELDS(module, distance, index, depth, sortingLayer, sortingOrder, worldPosition, worldNormal);
}
