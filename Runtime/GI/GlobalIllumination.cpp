// The answers of a platform without a realtime global-illumination runtime.
#include "Runtime/GI/GlobalIllumination.h"

bool IsGlobalIlluminationActive() { return false; }

GlobalIlluminationRuntime* GetGlobalIlluminationRuntime() { return nullptr; }
