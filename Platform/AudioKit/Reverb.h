// FMOD::Reverb: a 3D reverb of the kit, a room's properties placed at a
// position with an inner and an outer radius, active or not. The system
// releases the reverbs its owner left when it closes.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

namespace FMOD
{
class System;

class Reverb
{
public:
    explicit Reverb(System* system);
    Reverb(const Reverb&) = delete;
    Reverb& operator=(const Reverb&) = delete;

    FMOD_RESULT release();
    // Radii that are no finite number, or a negative one, are refused.
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance);
    FMOD_RESULT setProperties(const FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT getProperties(FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);

    // Frees the reverb without telling the system, which forgets it itself.
    void Destroy() { delete this; }

private:
    ~Reverb() = default;

    System* m_System;
    FMOD_VECTOR m_Position{0.0f, 0.0f, 0.0f};
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    FMOD_REVERB_PROPERTIES m_Properties{};
    bool m_Active = true;
};
}  // namespace FMOD
