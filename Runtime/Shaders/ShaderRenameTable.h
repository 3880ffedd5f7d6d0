// The current names of built-in shaders that older content still asks for
// by a former name, so a search by an old name finds today's shader.
#pragma once

#include <string_view>

namespace ShaderRenameTable
{
// The current name for a former one (exact, byte by byte; some former names
// begin with a space); null when the name was never renamed.
const char* Lookup(std::string_view name);
}  // namespace ShaderRenameTable
