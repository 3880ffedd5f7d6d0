// The engine side of the scripting API's scene loads: a scene by name (index
// -1) or build index, loaded asynchronously, additively or replacing the
// running scene.
#pragma once

#include <cstdint>

class LoadSceneOperation;

// Null, with the build-settings error logged, when the scene cannot be
// resolved; otherwise the queued operation, of which the caller owns one
// reference.
LoadSceneOperation* LoadSceneAsync(const char* name, int32_t index, bool additive, bool mustCompleteNextFrame);
