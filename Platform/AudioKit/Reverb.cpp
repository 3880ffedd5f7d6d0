// The 3D reverb's settings.
#include "Platform/AudioKit/Reverb.h"

#include <cmath>

#include "Platform/AudioKit/System.h"

namespace FMOD
{
Reverb::Reverb(System* system) : m_System(system) {}

FMOD_RESULT Reverb::release()
{
    m_System->ForgetReverb(this);
    Destroy();
    return FMOD_OK;
}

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
}  // namespace FMOD
