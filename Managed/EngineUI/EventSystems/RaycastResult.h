// RaycastResult: one object a raycaster found under a pointer, with the
// values the event system orders hits by.
#pragma once

#include <cstdint>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Vector3.h"
#include "Managed/EngineUI/EventSystems/BaseRaycaster.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::EventSystems
{

struct RaycastResult
{
    ostrac::Ref<GameObject> m_GameObject;
    ostrac::Ref<BaseRaycaster> module;
    float distance = 0.0f;
    // The count of results already in the list when this one was added.
    float index = 0.0f;
    int32_t depth = 0;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    Vector3 worldPosition{};
    Vector3 worldNormal{};

    GameObject* gameObject() const { return m_GameObject.Get(); }
    void set_gameObject(GameObject* value) { m_GameObject = ostrac::Ref<GameObject>(value); }
    // A module and a live game object.
    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
    // Empty for a result that is not valid.
    ostrac::Ref<ostrac::String> ToString() const;
};
}  // namespace MoxelEngine::EventSystems
