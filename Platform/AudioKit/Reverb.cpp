// The 3D reverb's settings.
#include "Platform/AudioKit/Reverb.h"

#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/System.h"

namespace FMOD
{
// Keeps one placed reverb's settings and blends several into the room heard at a point. WeightAt
// turns the listener's distance into a weight from 0 to 1, and AudioKitBlendReverbs uses those
// weights twice, for each reverb's share of the properties and for the overall level. The setters
// take no lock.
Reverb::Reverb(System* system) : m_System(system) {}

FMOD_RESULT Reverb::release()
{
    // The system must drop its pointer before Destroy frees the object.
    m_System->ForgetReverb(this);
    Destroy();
    return FMOD_OK;
}

// Everything is checked before anything is stored, so a refused call changes nothing. A null
// position keeps the old one and updates only the radii.
FMOD_RESULT Reverb::set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance)
{
    if (!std::isfinite(mindistance) || !std::isfinite(maxdistance) || mindistance < 0.0f || maxdistance < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    if (position != nullptr)
    {
        if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z))
            return FMOD_ERR_INVALID_VECTOR;
        m_Position = *position;
    }
    m_MinDistance = mindistance;
    m_MaxDistance = maxdistance;
    return FMOD_OK;
}

FMOD_RESULT Reverb::get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance)
{
    if (position != nullptr)
        *position = m_Position;
    if (mindistance != nullptr)
        *mindistance = m_MinDistance;
    if (maxdistance != nullptr)
        *maxdistance = m_MaxDistance;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setProperties(const FMOD_REVERB_PROPERTIES* properties)
{
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    m_Properties = *properties;
    return FMOD_OK;
}

FMOD_RESULT Reverb::getProperties(FMOD_REVERB_PROPERTIES* properties)
{
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *properties = m_Properties;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setActive(bool active)
{
    m_Active = active;
    return FMOD_OK;
}

FMOD_RESULT Reverb::getActive(bool* active)
{
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = m_Active;
    return FMOD_OK;
}

float Reverb::WeightAt(const FMOD_VECTOR& listener) const
{
    if (!m_Active)
        return 0.0f;
    const float dx = listener.x - m_Position.x, dy = listener.y - m_Position.y, dz = listener.z - m_Position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance <= m_MinDistance)
        return 1.0f;
    if (distance >= m_MaxDistance)
        return 0.0f;
    // Getting here means the distance lies strictly between the radii, so the divisor is above 0
    // even when the radii were set equal or swapped. Radii 10 and 30 at distance 15 give 15 / 20 =
    // 0.75.
    return (m_MaxDistance - distance) / (m_MaxDistance - m_MinDistance);
}
}  // namespace FMOD

namespace
{
// Adds one field's share to out, which must start at zero. The overload follows the field's type;
// integer fields are rounded per reverb, so -1000 at share 0.25 adds -250.
struct Blender
{
    FMOD_REVERB_PROPERTIES& out;
    const FMOD_REVERB_PROPERTIES& in;
    float share;
    void operator()(float FMOD_REVERB_PROPERTIES::*field) const { out.*field += in.*field * share; }
    void operator()(int FMOD_REVERB_PROPERTIES::*field) const
    {
        out.*field += static_cast<int>(std::lround(static_cast<float>(in.*field) * share));
    }
};
}  // namespace

AudioKitReverbBlend AudioKitBlendReverbs(const FMOD::Reverb* const* reverbs, size_t count, const FMOD_VECTOR& listener)
{
    AudioKitReverbBlend blend;
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i)
        total += reverbs[i]->WeightAt(listener);
    // Also keeps the division by total below from dividing by zero.
    if (total <= 0.0f)
        return blend;
    for (size_t i = 0; i < count; ++i)
    {
        const float weight = reverbs[i]->WeightAt(listener);
        if (weight <= 0.0f)
            continue;
        const Blender add{blend.properties, reverbs[i]->Properties(), weight / total};
        // Integer and float fields need separate lists, because a braced list in a range-for takes
        // a single element type.
        for (auto field :
             {&FMOD_REVERB_PROPERTIES::Room, &FMOD_REVERB_PROPERTIES::RoomHF, &FMOD_REVERB_PROPERTIES::RoomLF,
              &FMOD_REVERB_PROPERTIES::Reflections, &FMOD_REVERB_PROPERTIES::Reverb})
            add(field);
        for (auto field : {&FMOD_REVERB_PROPERTIES::DecayTime, &FMOD_REVERB_PROPERTIES::DecayHFRatio,
                           &FMOD_REVERB_PROPERTIES::ReflectionsDelay, &FMOD_REVERB_PROPERTIES::ReverbDelay,
                           &FMOD_REVERB_PROPERTIES::HFReference, &FMOD_REVERB_PROPERTIES::LFReference,
                           &FMOD_REVERB_PROPERTIES::Diffusion, &FMOD_REVERB_PROPERTIES::Density})
            add(field);
    }
    // Weights 1 and 0.5 give shares 2/3 and 1/3 at level 1. A lone reverb at weight 0.25 has share
    // 1, so its properties stay whole and only the level drops to 0.25.
    blend.level = std::min(1.0f, total);
    return blend;
}
