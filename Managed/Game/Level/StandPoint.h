// StandPoint: one reservable place of a station, free until taken.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StandPoint : public ostrac::Object
{
public:
    bool isAvailable() const { return available; }
    void setAvailable(bool value) { available = value; }
    Ref<GameObject> getStandPoint() const { return standPoint; }
    void setStandPoint(Ref<GameObject> point) { standPoint = std::move(point); }

    Ref<GameObject> standPoint;
    bool available = true;
};
}  // namespace bookstore
