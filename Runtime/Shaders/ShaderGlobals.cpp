#include "Runtime/Shaders/ShaderGlobals.h"

std::string CheckGPURequirements() { return std::string(); }

void InitializeShaderGlobals() {}

void CleanupShaderGlobals() {}

void LoadDefaultShaders() {}

void ReleasePendingShaderDeletions() {}

void SetShaderTimeParameters(float /*time*/) {}
