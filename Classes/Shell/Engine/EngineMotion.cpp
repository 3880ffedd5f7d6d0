// The motion sensors' values handed from the shell to the engine: the latest
// motion vectors, and the accelerometer's samples for the acceleration state.
// Apart from the other input so the motion handler's own test program builds
// it over the acceleration state alone.
#include "Classes/Shell/Engine/EngineInterface.h"

#include "Runtime/Input/AccelerationState.h"

namespace
{
EngineMotionVectors g_Motion = {};

void Store(float* target, float x, float y, float z)
{
    target[0] = x;
    target[1] = y;
    target[2] = z;
}
}  // namespace

const EngineMotionVectors& EngineGetMotionVectors() { return g_Motion; }
void EngineSetRotationRate(float x, float y, float z) { Store(g_Motion.rotationRate, x, y, z); }
void EngineSetUnbiasedRotationRate(float x, float y, float z) { Store(g_Motion.unbiasedRotationRate, x, y, z); }
void EngineSetUserAcceleration(float x, float y, float z) { Store(g_Motion.userAcceleration, x, y, z); }
void EngineSetGravity(float x, float y, float z) { Store(g_Motion.gravity, x, y, z); }

void EngineSetAttitude(float x, float y, float z, float w)
{
    Store(g_Motion.attitude, x, y, z);
    g_Motion.attitude[3] = w;
}

void EngineAddAccelerationSample(float x, float y, float z, double timestamp)
{
    AddAccelerationSample(x, y, z, timestamp);
}
