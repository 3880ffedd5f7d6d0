// FMOD::Reverb: a 3D reverb of the kit, a room's properties placed at a
// position with an inner and an outer radius, active or not. The system
// releases the reverbs its owner left when it closes. The system blends the
// active ones by the listener's position into its "SFX Reverb" unit.
#pragma once

#include <cstddef>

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

    // Kit side, main thread. How much of the room listener hears: 1 within
    // the inner radius, 0 beyond the outer one or while inactive, linear in
    // distance between.
    float WeightAt(const FMOD_VECTOR& listener) const;
    const FMOD_REVERB_PROPERTIES& Properties() const { return m_Properties; }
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

// The room a listener hears among reverbs: each reverb's properties weigh in
// by its share of the summed weights, and the level (the sum, at most 1)
// scales what the room returns. Level 0 when no reverb is heard.
struct AudioKitReverbBlend
{
    FMOD_REVERB_PROPERTIES properties{};
    float level = 0.0f;
};
AudioKitReverbBlend AudioKitBlendReverbs(const FMOD::Reverb* const* reverbs, size_t count, const FMOD_VECTOR& listener);
