// Realtime global illumination: the runtime is absent on this platform, so
// scene loads never hand it lighting data.
#pragma once

class GlobalIlluminationRuntime
{
public:
    void LoadSceneData(const char* /*scenePath*/) {}
};

// Whether the realtime global-illumination runtime is present.
bool IsGlobalIlluminationActive();
// Null while it is not active.
GlobalIlluminationRuntime* GetGlobalIlluminationRuntime();
