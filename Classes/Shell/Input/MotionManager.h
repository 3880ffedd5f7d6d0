// The motion manager: the accelerometer sampled on the motion queue's
// thread into the engine's acceleration samples, turned to the game view's
// content orientation. Gyro and device motion are never started here.
#pragma once

#include <memory>
#include <vector>

#include "Classes/Shell/Input/AccelerometerQueue.h"
#include "Runtime/Numerics/Vector3.h"

// A device sample turned to the content orientation: upside down (2) gives
// (-x, -y), code 3 (-y, x), code 4 (y, -x); any other leaves it.
Vector3f CompensateForOrientation(const AccelerometerSample& sample, int orientation);

// The turn (radians) about the device's z axis from portrait to the orientation.
float AttitudeTurnFor(int orientation);

// The accelerometer handler, on the motion queue's thread: the sample turned
// to the content orientation becomes the engine's acceleration sample.
void HandleAccelerometerSample(const AccelerometerSample& sample, int contentOrientation);

// Reads the game view's content orientation from any thread.
using ContentOrientationReader = int (*)();

class MotionManager
{
public:
    explicit MotionManager(ContentOrientationReader readOrientation) : m_ReadOrientation(readOrientation) {}

    // Started once per manager: with an accelerometer and a frequency above
    // 0, samples arrive every 1 / frequency seconds.
    void Start(int frequency);
    void Stop();
    bool IsAccelerometerRunning() const { return m_Queue != nullptr && m_Queue->IsRunning(); }
    size_t GetHandledSampleCount() const { return m_Queue != nullptr ? m_Queue->GetHandledCount() : 0; }

    // In place of the device's accelerometer, which most machines lack: the
    // next Start plays these samples.
    void UseSampleList(std::vector<AccelerometerSample> samples);

private:
    ContentOrientationReader m_ReadOrientation;
    std::unique_ptr<AccelerometerQueue> m_Queue;
    bool m_Created = false;
    bool m_UseSampleList = false;
    std::vector<AccelerometerSample> m_SampleList;
};

