/*
 * Connects the shell to a single MotionManager and writes the engine's motion state each frame.
 * Acceleration samples arrive separately, through the manager's thread, between StartMotionSensors
 * and StopMotionSensors.
 */
#include "Classes/Shell/Input/MotionSensors.h"

#include <cmath>

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Views/MoxelView.h"

MotionManager& GetMotionManager()
{
    static MotionManager s_Manager(&MoxelPublishedContentOrientation);
    return s_Manager;
}

void StartMotionSensors()
{
    RecordShellCall("StartMotionSensors");
    GetMotionManager().Start(EngineAccelerometerFrequency());
}

void StopMotionSensors()
{
    RecordShellCall("StopMotionSensors");
    GetMotionManager().Stop();
}

void UpdateMotionState()
{
    RecordShellCall("UpdateMotionState");
    EngineSetRotationRate(0.0f, 0.0f, 0.0f);
    EngineSetUnbiasedRotationRate(0.0f, 0.0f, 0.0f);
    EngineSetUserAcceleration(0.0f, 0.0f, 0.0f);
    EngineSetGravity(0.0f, 0.0f, 0.0f);
    // The identity attitude, turned about z for the content orientation.
    const float half = AttitudeTurnFor(MoxelPublishedContentOrientation()) * 0.5f;
    // A quaternion takes half the turn: for code 3, a turn of 1.5708, half is 0.7854 and the
    // attitude (0, 0, 0.7071, 0.7071).
    EngineSetAttitude(0.0f, 0.0f, std::sin(half), std::cos(half));
}
