// MoxelEngine.GUIElement: the base of the screen-space elements a camera's
// GUI layer draws and hit-tests.
#pragma once

#include "Managed/Engine/Behaviour.h"

namespace MoxelEngine
{
class GUIElement : public Behaviour
{
};
}  // namespace MoxelEngine
