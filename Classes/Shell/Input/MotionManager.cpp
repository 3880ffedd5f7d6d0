/*
 * Feeds accelerometer samples to the engine, turned to match the content orientation.
 * MotionManager::Start picks a played list or the SDL sensor and gives the queue a handler that
 * reads the orientation anew for each sample. That handler runs on the queue's thread, so the
 * orientation reader must be callable from there.
 */
#include "Classes/Shell/Input/MotionManager.h"

#include "Classes/Shell/Engine/EngineInterface.h"

namespace
{
enum ContentOrientation
{
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
};

constexpr float kQuarterTurn = 1.57079632679f;
}  // namespace

float AttitudeTurnFor(int orientation)
{
    switch (orientation)
    {
        case kPortraitUpsideDown: return 2.0f * kQuarterTurn;
        case kLandscapeLeft: return kQuarterTurn;
        case kLandscapeRight: return -kQuarterTurn;
        default: return 0.0f;
    }
}

Vector3f CompensateForOrientation(const AccelerometerSample& sample, int orientation)
{
    switch (orientation)
    {
        case kPortraitUpsideDown: return Vector3f(-sample.x, -sample.y, sample.z);
        // A quarter turn: (0.2, 0.9) becomes (-0.9, 0.2), and z is untouched.
        case kLandscapeLeft: return Vector3f(-sample.y, sample.x, sample.z);
        case kLandscapeRight: return Vector3f(sample.y, -sample.x, sample.z);
        default: return Vector3f(sample.x, sample.y, sample.z);
    }
}

void HandleAccelerometerSample(const AccelerometerSample& sample, int contentOrientation)
{
    const Vector3f turned = CompensateForOrientation(sample, contentOrientation);
    EngineAddAccelerationSample(turned.x, turned.y, turned.z, sample.timestamp);
}

void MotionManager::UseSampleList(std::vector<AccelerometerSample> samples)
{
    m_UseSampleList = true;
    m_SampleList = std::move(samples);
}

void MotionManager::Start(int frequency)
{
    if (m_Created)
        return;
    // Set before the early returns, so a Start without a usable frequency or source is not tried
    // again until Stop.
    m_Created = true;
    m_Queue = std::make_unique<AccelerometerQueue>();
    if (frequency <= 0)
        return;
    // The list is copied, so a Start after Stop plays it from the beginning again.
    std::unique_ptr<AccelerometerSource> source =
        m_UseSampleList ? MakeSampleListSource(m_SampleList) : OpenSDLAccelerometer();
    if (source == nullptr)
        return;
    const ContentOrientationReader readOrientation = m_ReadOrientation;
    m_Queue->Start(std::move(source), 1.0 / frequency, [readOrientation](const AccelerometerSample& sample) {
        HandleAccelerometerSample(sample, readOrientation());
    });
}

void MotionManager::Stop()
{
    // Destroying the queue joins its thread, so no handler runs after this line. The handled count
    // reads 0 from here on.
    m_Queue.reset();
    m_Created = false;
}

