// What both player controllers share: the tap's ray into the scene, the
// entrance doors held open near the character, a station's place for the
// player, and the owned store accessories that speed services up.
#pragma once

#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
// The first hit of the tap's ray from the main camera on every layer but
// the ninth; false with no main camera or no hit.
bool CastPlayerTap(Vector2 screenPoint, RaycastHit& hit);
// Holds the entrance doors open while the character is near them.
void HoldDoorNear(const Ref<Transform>& door, const Ref<Transform>& character);
// The place for the player at a station; null when it has none (logged).
Ref<GameObject> StationPlayerPoint(const Ref<GameObject>& station);

// The service times the store accessories shorten.
struct AccessoryTimes
{
    float* counter;
    float* crying;
    float* askInfo;
    bool* haveToy;
};
// The shop profile's owned accessories, in list order: the scanner halves
// the till and doubles the speed of the till's clip, the toy halves the
// crying child's service and gives the toy, the computer halves the desk.
void ApplyOwnedAccessories(const AccessoryTimes& times, const Ref<GameObject>& cashier);
}  // namespace bookstore
