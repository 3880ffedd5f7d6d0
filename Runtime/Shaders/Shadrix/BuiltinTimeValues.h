// The built-in time and colour-space vectors shaders read ("_Time",
// "_SinTime", "_CosTime", "_PiTime", "moxel_DeltaTime" and the
// "moxel_ColorSpace..." constants), written into the device's built-in
// table at graphics start-up and before each camera renders.
#pragma once

// A negative time takes the time manager's current time.
void UpdateBuiltinTimeValues(float time);
