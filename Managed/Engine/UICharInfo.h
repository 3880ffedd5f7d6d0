// MoxelEngine.UICharInfo: where a laid-out character starts (the top of its
// line) and how far it advances; 12 bytes, as the engine copies it.
#pragma once

#include <type_traits>

#include "Managed/Engine/Vector2.h"

namespace MoxelEngine
{
struct UICharInfo
{
    Vector2 cursorPos;
    float charWidth;
};

static_assert(sizeof(UICharInfo) == 12 && std::is_trivially_copyable_v<UICharInfo>);
}  // namespace MoxelEngine
