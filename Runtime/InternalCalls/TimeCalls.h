// The internal calls of Time.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::Time
{
using ostrac::DeclaredCall;

inline const DeclaredCall<float()> get_deltaTime{"MoxelEngine.Time::get_deltaTime()"};
inline const DeclaredCall<float()> get_time{"MoxelEngine.Time::get_time()"};
inline const DeclaredCall<float()> get_unscaledTime{"MoxelEngine.Time::get_unscaledTime()"};
inline const DeclaredCall<float()> get_unscaledDeltaTime{"MoxelEngine.Time::get_unscaledDeltaTime()"};
inline const DeclaredCall<float()> get_timeScale{"MoxelEngine.Time::get_timeScale()"};
inline const DeclaredCall<void(float)> set_timeScale{"MoxelEngine.Time::set_timeScale(System.Single)"};
inline const DeclaredCall<float()> get_realtimeSinceStartup{"MoxelEngine.Time::get_realtimeSinceStartup()"};
}  // namespace MoxelEngine::Calls::Time
