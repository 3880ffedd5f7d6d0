// The internal calls of Screen.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::Screen
{
using ostrac::DeclaredCall;

inline const DeclaredCall<int32_t()> get_width{"MoxelEngine.Screen::get_width()"};
inline const DeclaredCall<int32_t()> get_height{"MoxelEngine.Screen::get_height()"};
inline const DeclaredCall<float()> get_dpi{"MoxelEngine.Screen::get_dpi()"};
inline const DeclaredCall<bool()> get_fullScreen{"MoxelEngine.Screen::get_fullScreen()"};
inline const DeclaredCall<void(bool)> set_fullScreen{"MoxelEngine.Screen::set_fullScreen(System.Boolean)"};
inline const DeclaredCall<void(int32_t, int32_t, bool, int32_t)> SetResolution{
    "MoxelEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)"};
}  // namespace MoxelEngine::Calls::Screen
