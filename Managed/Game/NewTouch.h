// The ray of a tap that begins: what the game's tap-driven scripts pick
// their targets with.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
// A touch that began this frame as the main camera sees it: the camera,
// the touch's screen point and the camera's ray through it.
struct NewTouch
{
    Ref<Camera> camera;
    Vector2 point{};
    Ray ray{};
};

// The first touch when it began this frame; false when there is no touch,
// it began earlier, or no camera is the main one.
bool FindNewTouch(NewTouch& touch);
}  // namespace bookstore
