// ServiceBell: the bell on the counter. Tapping it (pressed and released over
// it) rings it; whoever should answer is listed in its ring event, which the
// scene stores.
#pragma once

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/MoxelEvent.h"

namespace bookstore
{
class ServiceBell : public MoxelEngine::MonoBehaviour
{
public:
    // Sent by the engine when a press that began on the bell ends on it.
    void OnMouseUpAsButton();

    ostrac::Ref<MoxelEngine::Events::MoxelEvent<>> onRing = ostrac::New<MoxelEngine::Events::MoxelEvent<>>();
};
}  // namespace bookstore
