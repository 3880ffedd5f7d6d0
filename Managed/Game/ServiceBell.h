// ServiceBell: the bell on the counter. Tapping it (pressed and released over
// it) rings it; whoever should answer is listed in its ring event, which the
// scene stores. Each ring turns its sparkle off and on again, so the sparks
// play from their start.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ServiceBell : public MonoBehaviour
{
public:
    // Sent by the engine when a press that began on the bell ends on it.
    void OnMouseUpAsButton();

    Ref<MoxelEvent<>> onRing = New<MoxelEvent<>>();
    Ref<GameObject> sparkle;
};
}  // namespace bookstore
