// Shaders by name for scripts and materials: the loaded shaders and the
// built-in resource table stand for the shader name map until the script
// mapper manager exists.
#pragma once

#include <string_view>

class Shader;

// The shader of that name, preferring a loaded one that is not a built-in
// resource, then a loaded built-in, then the built-in table's (read on
// demand); a former name of a built-in shader is searched once more under
// its current name. Null when none has the name.
Shader* FindShaderByName(std::string_view name);
// Gives the shader assets their loader of built-in shaders and their lookup
// by name.
void InstallShaderLookups();
