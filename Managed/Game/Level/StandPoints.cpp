// The registrations of the stand points, and the station's hand-out.
#include "Managed/Game/Level/NpcStandPoint.h"
#include "Managed/Game/Level/StandPoint.h"
#include "Managed/Game/Level/StandPointControl.h"

namespace bookstore
{
Ref<StandPoint> StandPointControl::getAvailableStandPoint()
{
    for (int32_t i = 0; i < standPoint->Count(); ++i)
    {
        const Ref<StandPoint> point = (*standPoint)[i];
        if (point && point->isAvailable())
        {
            point->setAvailable(false);
            return point;
        }
    }
    return nullptr;
}
}  // namespace bookstore

// Whom it holds is play state, never stored.
OSTRAC_GAME_CLASS(bookstore::NpcStandPoint, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(bookstore::StandPoint, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(standPoint, available);
}
OSTRAC_GAME_CLASS(bookstore::StandPointControl, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(standPlayerPoint, standPoint);
}
