// BaseRaycaster: answers which objects lie under a pointer. Every enabled
// raycaster is listed in RaycasterManager and asked by EventSystem.RaycastAll.
#pragma once

#include <cstdint>
#include <limits>

#include "Managed/Engine/Camera.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::EventSystems
{
class PointerEventData;
struct RaycastResult;
inline constexpr const char kPriorityObsolete[] = "Please use sortOrderPriority and renderOrderPriority";

class BaseRaycaster : public UIBehaviour
{
public:
    using RaycastResultList = ostrac::List<RaycastResult>;
    // The priorities of a raycaster that never wins the module comparison.
    static constexpr int32_t kLowestPriority = std::numeric_limits<int32_t>::min();

    // Appends the hits under the pointer; never clears the list.
    virtual void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) = 0;
    // The camera the pointer positions refer to, or null.
    virtual ostrac::Ref<Camera> eventCamera() = 0;
    // Obsolete: 0.
    virtual int32_t priority() const { return 0; }
    virtual int32_t sortOrderPriority() { return kLowestPriority; }
    virtual int32_t renderOrderPriority() { return kLowestPriority; }

    void OnEnable() override;
    void OnDisable() override;
};
}  // namespace MoxelEngine::EventSystems
