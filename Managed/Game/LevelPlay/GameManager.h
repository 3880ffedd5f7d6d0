// GameManager: level play's speed factor, which the menu sets before a
// level starts.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class GameManager : public MonoBehaviour
{
public:
    static float gameTimeScale;
};
}  // namespace bookstore
