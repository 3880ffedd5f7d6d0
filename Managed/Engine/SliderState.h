// MoxelEngine.SliderState: what the immediate-mode GUI's slider keeps
// between frames while it is dragged, held in the GUI's state-object cache.
#pragma once

#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
class SliderState : public ostrac::Object
{
public:
    float dragStartPos = 0.0f;
    float dragStartValue = 0.0f;
    bool isDragging = false;
};
}  // namespace MoxelEngine
