// The audio code's check of a kit result whose failure does not change the
// control flow: a failure is reported as an error naming the calling file,
// the line, the call's text and the kit's error text, and the caller
// continues with the result.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

// "%s(%d) : Error executing %s (%s)".
FMOD_RESULT CheckFMODCall(FMOD_RESULT result, const char* sourcePath, int line, const char* callText);

#define FMOD_CHECK(result, sourcePath, callText) CheckFMODCall((result), (sourcePath), __LINE__, (callText))
