// The shader system's global state as engine start-up, the frame and
// shutdown reach it: the keyword and tag registries and the default texture
// environments are made at graphics start-up and released at shutdown.
#pragma once

void InitializeShaderGlobals();
void CleanupShaderGlobals();
void LoadDefaultShaders();
void ReleasePendingShaderDeletions();
