// The shader system's global state as engine start-up, the frame and
// shutdown reach it: the keyword and tag registries and the default texture
// environments are made at graphics start-up and released at shutdown;
// every GPU qualifies.
#pragma once

#include <string>

// Empty when the GPU meets the build's requirements.
std::string CheckGPURequirements();
void InitializeShaderGlobals();
void CleanupShaderGlobals();
void LoadDefaultShaders();
void ReleasePendingShaderDeletions();
