// No realtime global-illumination runtime exists yet.
#include "Runtime/GI/GlobalIllumination.h"

bool IsGlobalIlluminationActive() { return false; }

GlobalIlluminationRuntime* GetGlobalIlluminationRuntime() { return nullptr; }
