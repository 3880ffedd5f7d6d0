// CharacterSetting: how fast a walking character moves and turns, edited
// per character in its scene or prefab.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class CharacterSetting : public ostrac::Object
{
public:
    // World units per second along a path.
    float Speed = 1.0f;
    // The turn blend per frame is 10 × RotateSpeed × the frame time.
    float RotateSpeed = 1.0f;
};
}  // namespace bookstore
