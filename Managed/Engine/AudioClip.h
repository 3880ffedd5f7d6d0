// MoxelEngine.AudioClip: a sound asset whose two hooks pass the engine's
// sample requests on to script callbacks when they are set.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class AudioClip : public Object
{
public:
    // Fills data with the next samples.
    class PCMReaderCallback : public Events::TypedDelegate<PCMReaderCallback, ostrac::Array<float>>
    {
    };
    // Moves the reading position to a sample.
    class PCMSetPositionCallback : public Events::TypedDelegate<PCMSetPositionCallback, int32_t>
    {
    };

    ostrac::Ref<PCMReaderCallback> m_PCMReaderCallback;
    ostrac::Ref<PCMSetPositionCallback> m_PCMSetPositionCallback;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Called by the engine; nothing without a callback.
    void InvokePCMReaderCallback_Internal(ostrac::Array<float> data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);
};
}  // namespace MoxelEngine
