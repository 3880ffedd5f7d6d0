// The ray of a tap that begins: what the game's tap-driven scripts pick
// their targets with.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
// The main camera and its ray through the first touch, when that touch
// began this frame; false when there is no touch, it began earlier, or no
// camera is the main one.
bool NewTouchRay(Ref<Camera>& camera, Ray& ray);
}  // namespace bookstore
