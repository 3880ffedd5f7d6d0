// MoxelEngine.AudioListener: the component that hears the scene. Its
// members are static and act on all sound.
#pragma once

#include "Managed/Engine/Behaviour.h"

namespace MoxelEngine
{
class AudioListener : public Behaviour
{
public:
    // The master volume of the output.
    static void set_volume(float value);
    // Pauses or resumes all sound.
    static void set_pause(bool value);
};
}  // namespace MoxelEngine
