// The shell on a real engine: a bundle folder of a complete start, the
// program's entry up to the run loop with launch and activations, and one
// frame-timer tick run through the main queue.
#pragma once

#include <filesystem>
#include <string>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Support/StartupTestSupport.h"

// A bundle folder of a complete start; its "Data" holds "mainData" alone
// unless asked for every built file.
inline std::string MakeBundle(BundleData data = BundleData::kMainDataOnly)
{
    return MakeBundleFolder(MainDataContent::kComplete, data);
}

// The program's entry up to the run loop, then launch and activations.
inline void LaunchAndActivate(MoxelAppController& controller, const std::string& bundle, int activations,
                              const LaunchOptions& options = LaunchOptions())
{
    // The engine keeps the command line, as a program's entry keeps argv.
    static char program[] = "pellmora";
    static char* argv[] = {program, nullptr};
    EngineSetCommandLine(1, argv);
    SetAppBundlePath(bundle.c_str());
    InitializeScriptingRootDomain();
    controller.init();
    controller.SetLaunchOptions(options);
    controller.DidFinishLaunching();
    for (int activation = 0; activation < activations; ++activation)
        controller.applicationDidBecomeActive();
    DrainMainQueue();
}

inline void Tick(MoxelAppController& controller)
{
    controller.repaintDisplayLink();
    DrainMainQueue();
}
