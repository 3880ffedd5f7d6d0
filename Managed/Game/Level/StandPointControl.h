// StandPointControl: a station's places, where the player character stands
// to serve there and the points it hands out one at a time.
#pragma once

#include "Managed/Game/GameScript.h"
#include "Managed/Game/Level/StandPoint.h"

namespace bookstore
{
class StandPointControl : public MonoBehaviour
{
public:
    // The first free point, taken; null when all are taken.
    Ref<StandPoint> getAvailableStandPoint();

    Ref<GameObject> standPlayerPoint;
    Ref<List<Ref<StandPoint>>> standPoint = List<Ref<StandPoint>>::Create();
};
}  // namespace bookstore
