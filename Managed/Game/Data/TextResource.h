// The text of a text asset of the resource folder, for the game's data
// documents ("Config/...", "Template/...", "Text/..."). A missing asset is a
// broken build: it raises FileNotFoundException naming the path, which ends
// the load that asked for it.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
Ref<String> ReadTextResource(const Ref<String>& path);
}  // namespace bookstore
