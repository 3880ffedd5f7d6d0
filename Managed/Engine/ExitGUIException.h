// MoxelEngine.ExitGUIException: thrown by GUI code to leave the GUI pass
// early; the pass ends quietly instead of logging it.
#pragma once

#include "Platform/ScriptRuntime/Exception.h"

namespace MoxelEngine
{
class ExitGUIException : public ostrac::Exception
{
};
}  // namespace MoxelEngine
