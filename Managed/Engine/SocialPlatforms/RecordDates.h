// Dates of the social records: whole seconds since 1970-01-01 00:00:00 as
// DateTime ticks and the general date text
// ("MM/dd/yyyy HH:mm:ss", the invariant culture's).
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::SocialPlatforms
{
// DateTime.MinValue.
inline constexpr ostrac::DateTime kMinDate{0};

ostrac::DateTime DateFromUnixSeconds(int32_t seconds);
ostrac::Ref<ostrac::String> GeneralDateText(ostrac::DateTime date);
}  // namespace MoxelEngine::SocialPlatforms
