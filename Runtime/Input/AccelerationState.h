// AccelerationState: the accelerometer samples of the current frame and the
// last acceleration, written from the motion queue's thread and read by the
// main thread, all under one recursive mutex. A frame that never closes (a
// long pause) keeps only the newest kMaxEvents samples.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Numerics/Vector3.h"

struct AccelerationEvent
{
    Vector3f acceleration{0.0f, 0.0f, 0.0f};  // units of gravity
    float deltaTime = 0.0f;                   // seconds since the sample before
};

class AccelerationState
{
public:
    static constexpr size_t kMaxEvents = 64;

    // The sample arrived while the input frame counter held `frame`; the
    // first sample of a later frame starts the list over.
    void AddSample(const Vector3f& acceleration, double timestamp, uint32_t frame);
    // Empties the list and zeroes the last acceleration.
    void Clear();

    size_t GetEventCount();
    // Oldest first; false, leaving `event` alone, out of range.
    bool GetEvent(size_t index, AccelerationEvent& event);
    Vector3f GetLastAcceleration();

private:
    Mutex m_Mutex;
    AccelerationEvent m_Events[kMaxEvents];
    size_t m_First = 0;
    size_t m_Count = 0;
    Vector3f m_LastAcceleration{0.0f, 0.0f, 0.0f};
    double m_LastTimestamp = 0.0;
    uint32_t m_LastFrame = 0;
};

AccelerationState& GetAccelerationState();
// The engine's entries: the sample belongs to the touch buffer's current frame.
void AddAccelerationSample(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
