// What every script of the game includes: the engine's script API, its names
// usable in the game's namespace without the MoxelEngine:: prefix.
#pragma once

#include "Managed/Engine/ScriptAPI.h"

namespace bookstore
{
using namespace MoxelEngine::ScriptAPI;
// Declared here as well, so they win over engine names of the global
// namespace (the engine's own List, String) in files that see both.
using ostrac::List;
using ostrac::New;
using ostrac::Ref;
using ostrac::String;
}  // namespace bookstore
