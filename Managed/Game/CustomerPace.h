// CustomerPace: the entrance customer's pace. The customer walks (its
// Animation's default clip) and, two seconds in, cross-fades to waiting;
// each footstep of the walk is logged with its time in the clip, and at the
// first frame past each of two walk times the left leg's pose is logged with
// the walk's time, so a run shows what the clip drove before the fade.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class CustomerPace : public MonoBehaviour
{
public:
    void LateUpdate();
    // The walk's event: the time of the step in the clip.
    void Footstep(float time);

private:
    bool m_Waiting = false;
    // The walk times whose pose has been logged.
    int32_t m_PosesLogged = 0;
};
}  // namespace bookstore
