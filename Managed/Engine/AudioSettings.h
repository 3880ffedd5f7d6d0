// MoxelEngine.AudioSettings: tells scripts when the audio output's
// configuration changed, through one combined handler.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"

namespace MoxelEngine
{
class AudioSettings : public ostrac::Object
{
public:
    class AudioConfigurationChangeHandler
        : public Events::TypedDelegate<AudioConfigurationChangeHandler, bool>
    {
    };

    // The handlers in the order they were combined; null when none.
    static ostrac::Ref<AudioConfigurationChangeHandler> OnAudioConfigurationChanged;

    // Called by the engine: runs the handler with the argument when there is
    // one. What a handler throws goes on to the engine's invocation.
    static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);
};
}  // namespace MoxelEngine
