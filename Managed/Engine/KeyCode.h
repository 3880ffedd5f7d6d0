// MoxelEngine.KeyCode: the engine's key codes. 0 is no key, valid codes run
// from 1 to 569, and mouse buttons 0 to 6 are codes 323 to 329. Only the
// keys the game's scripts name are spelled out; any code converts.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class KeyCode : int32_t
{
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    A = 97,
    D = 100,
    S = 115,
    W = 119,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
    Mouse3 = 326,
    Mouse4 = 327,
    Mouse5 = 328,
    Mouse6 = 329,
    JoystickButton0 = 330,
    JoystickButton1 = 331,
};

// MoxelEngine.IMECompositionMode: whether the input method composes text.
enum class IMECompositionMode : int32_t
{
    Auto = 0,
    On = 1,
    Off = 2,
};
}  // namespace MoxelEngine
