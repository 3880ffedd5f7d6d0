// The shader system's global state as engine start-up, the frame and
// shutdown reach it: nothing to initialise, load or release, and every GPU
// qualifies.
#pragma once

#include <string>

// Empty when the GPU meets the build's requirements.
std::string CheckGPURequirements();
void InitializeShaderGlobals();
void CleanupShaderGlobals();
void LoadDefaultShaders();
void ReleasePendingShaderDeletions();
// -1 takes the current time.
void SetShaderTimeParameters(float time);
