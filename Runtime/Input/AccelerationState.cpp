/*
 * Collects acceleration samples in a ring of kMaxEvents entries, where a sample from a newer frame
 * first drops those already held. One mutex guards each method's access, but GetEventCount and
 * GetEvent lock separately, so the count can change between them and GetEvent's result must be
 * checked.
 */
#include "Runtime/Input/AccelerationState.h"

#include "Runtime/Input/TouchBuffer.h"

void AccelerationState::AddSample(const Vector3f& acceleration, double timestamp, uint32_t frame)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_LastFrame < frame)
        m_Count = 0;
    AccelerationEvent event;
    event.acceleration = acceleration;
    // The first sample has no predecessor and gets 0.
    event.deltaTime = m_LastTimestamp > 0.0 ? static_cast<float>(timestamp - m_LastTimestamp) : 0.0f;
    if (m_Count == kMaxEvents)
    {
        // No frame closes while paused: the oldest sample makes room.
        m_First = (m_First + 1) % kMaxEvents;
        // Lowering the count makes the slot just given up the next one written.
        --m_Count;
    }
    m_Events[(m_First + m_Count) % kMaxEvents] = event;
    ++m_Count;
    m_LastAcceleration = acceleration;
    m_LastTimestamp = timestamp;
    m_LastFrame = frame;
}

void AccelerationState::Clear()
{
    Mutex::AutoLock lock(m_Mutex);
    // m_LastTimestamp is kept, so the next sample's deltaTime spans the clear.
    m_Count = 0;
    m_LastAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

size_t AccelerationState::GetEventCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Count;
}

bool AccelerationState::GetEvent(size_t index, AccelerationEvent& event)
{
    Mutex::AutoLock lock(m_Mutex);
    if (index >= m_Count)
        return false;
    event = m_Events[(m_First + index) % kMaxEvents];
    return true;
}

Vector3f AccelerationState::GetLastAcceleration()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_LastAcceleration;
}

AccelerationState& GetAccelerationState()
{
    static AccelerationState s_State;
    return s_State;
}

void AddAccelerationSample(float x, float y, float z, double timestamp)
{
    GetAccelerationState().AddSample(Vector3f(x, y, z), timestamp, GetTouchBuffer().GetFrame());
}

void ClearAccelerationEvents() { GetAccelerationState().Clear(); }
