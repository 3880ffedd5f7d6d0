// The built-in shaders for the shader assets and the sprite renderer's
// default material: the built-in resource table loads them by resource name.
#pragma once

// Gives the shader assets their loader of built-in shaders and the sprite
// renderer its loader of built-in materials.
void InstallShaderLookups();
