// ZidiTutorial: the tutorial character's talking: a short cross-fade to
// "talk", then back to standing once the line is over.
#pragma once

#include "Managed/Engine/Animation.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ZidiTutorial : public MonoBehaviour
{
public:
    static constexpr float kTalkFadeSeconds = 0.1f;

    // "talk" over 0.1 s, with "stand2" queued after it; without an
    // animation in zidi the error is logged.
    void PlayAnimation();

    Ref<Animation> zidi;
};
}  // namespace bookstore
