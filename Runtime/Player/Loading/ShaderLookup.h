// The built-in shaders for the shader assets: the built-in resource table
// loads them by resource name.
#pragma once

// Gives the shader assets their loader of built-in shaders.
void InstallShaderLookups();
