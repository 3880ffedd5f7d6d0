// The per-camera LOD record's arrays and its update clock.
#include "Runtime/Objects/CameraLODData.h"

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// Keeps two parallel arrays, state and fade value by group index, and limits how often a camera's
// selection is recomputed. BeginUpdate hands out the arrays and tells the caller whether to refill
// them. Every change of size is made to both arrays, so one index is valid in both.
constexpr double kUpdateIntervalSeconds = 0.001;
constexpr size_t kPlaceholderCount = 1;

CameraLODData::TimeSource gTimeSource = &GetTimeSinceStartup;
}  // namespace

void CameraLODData::SetTimeSource(TimeSource source)
{
    gTimeSource = source != nullptr ? source : &GetTimeSinceStartup;
}

CameraLODData::CameraLODData(Camera* camera, size_t size, MemLabelIdentifier label)
    : m_Camera(camera), m_LODStates(label), m_FadeValues(label)
{
    // Without the placeholder there would be no entry 0 to clear.
    const size_t count = size < kPlaceholderCount ? kPlaceholderCount : size;
    m_LODStates.resize_initialized(count, 0);
    m_FadeValues.resize_initialized(count, 0.0f);
}

bool CameraLODData::IsExpired(float seconds) const { return IsExpired(seconds, Now()); }

bool CameraLODData::IsExpired(float seconds, double now) const
{
    // The subtraction is done in double and only the difference is narrowed, which keeps short
    // intervals exact late in a long run. A difference equal to the limit is not expired.
    return static_cast<float>(now - m_LastUpdateTime) > seconds;
}

double CameraLODData::Now() { return gTimeSource(); }

bool CameraLODData::BeginUpdate(Arrays& out)
{
    out = Arrays{m_LODStates.data(), m_FadeValues.data(), m_LODStates.size()};
    const double now = gTimeSource();
    // The arrays are already handed out, so on false the caller can still read the previous
    // selection. After an update at 2.0, a call at 2.0005 gets false and one at 2.002 gets true.
    if (now - m_LastUpdateTime <= kUpdateIntervalSeconds)
        return false;
    m_LastUpdateTime = now;
    return true;
}

void CameraLODData::AddGroup()
{
    m_LODStates.push_back(0);
    m_FadeValues.push_back(0.0f);
}

void CameraLODData::RemoveGroup(size_t index)
{
    const size_t size = m_LODStates.size();
    if (index < kPlaceholderCount || index >= size)
    {
        LogError(FormatString("LOD group index %zu is out of range (1 to %zu).", index, size - 1).c_str());
        return;
    }
    // With size 5 and index 2, entry 4 moves to 2 and the size becomes 4, so the index kept for
    // the moved group must change too. Removing the last group copies it onto itself.
    m_LODStates[index] = m_LODStates[size - 1];
    m_FadeValues[index] = m_FadeValues[size - 1];
    m_LODStates.pop_back();
    m_FadeValues.pop_back();
}

void CameraLODData::Reserve(size_t count)
{
    m_LODStates.reserve(count);
    m_FadeValues.reserve(count);
}

void CameraLODData::Reset()
{
    if (m_LODStates.capacity() == 0)
        m_LODStates.reserve(kPlaceholderCount);
    if (m_FadeValues.capacity() == 0)
        m_FadeValues.reserve(kPlaceholderCount);
    m_LODStates.resize_uninitialized(kPlaceholderCount);
    m_FadeValues.resize_uninitialized(kPlaceholderCount);
}
