/*
 * Holds the gyroscope switch, which starts on until RegisterBuildFeatures turns it off.
 */
#include "Classes/Shell/App/BuildFeatures.h"

#include "Classes/Shell/App/ShellCallRecorder.h"

bool gyroscopeEnabled = true;

void RegisterBuildFeatures()
{
    RecordShellCall("RegisterBuildFeatures");
    gyroscopeEnabled = false;
}
