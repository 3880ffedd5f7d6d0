// A script value as a literal of a hosting page's script language, for
// Application.ObjectToJSString and the invocations ExternalCall builds.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
// The literal of the value, appended. Arrays nest at most maxDepth deep;
// deeper ones are "null", so an array that contains itself ends.
void AppendScriptLiteral(std::u16string& out, ostrac::Object* value, int32_t maxDepth);
}  // namespace MoxelEngine
