// Features the build switches on or off before the application starts.
#pragma once

// Whether the motion sensors may start gyroscope and device-motion updates.
extern bool gyroscopeEnabled;

// Run by the program's entry before the run loop starts: this build leaves
// the gyroscope off.
void RegisterBuildFeatures();
