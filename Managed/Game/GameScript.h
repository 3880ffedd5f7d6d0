// What every script of the game includes: the engine's script API, its names
// usable in the game's namespace without the MoxelEngine:: prefix.
#pragma once

#include "Managed/Engine/ScriptAPI.h"

namespace bookstore
{
using namespace MoxelEngine::ScriptAPI;
}  // namespace bookstore
