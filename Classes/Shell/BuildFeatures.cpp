/*
 * Holds the gyroscope switch, which starts true and turns false once the build features are
 * registered.
 */
#include "Classes/Shell/BuildFeatures.h"

#include "Classes/Shell/ShellCallRecorder.h"

bool gyroscopeEnabled = true;

void RegisterBuildFeatures()
{
    RecordShellCall("RegisterBuildFeatures");
    gyroscopeEnabled = false;
}
