// What the shell tests watch: the calls the shell records in order, its
// assertion failures and exit statuses (which here return instead of ending
// the process), and a scope that puts the shell's process-wide state back.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Keyboard/KeyboardDelegate.h"
#include "Platform/Host/HostScreens.h"

inline std::vector<std::string>& RecordedShellCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

inline std::vector<std::string>& RecordedAssertions()
{
    static std::vector<std::string> s_Assertions;
    return s_Assertions;
}

inline std::vector<int>& RecordedExits()
{
    static std::vector<int> s_Exits;
    return s_Exits;
}

class ShellRecording
{
public:
    ShellRecording()
    {
        RecordedShellCalls().clear();
        RecordedAssertions().clear();
        RecordedExits().clear();
        ResetShellState();
        ResetDisplays();
        KeyboardDelegate::Destroy();
        SetShellCallRecorder([](const char* name) { RecordedShellCalls().push_back(name); });
        SetShellAssertionFunction([](const char* message) { RecordedAssertions().push_back(message); });
        SetShellExitFunction([](int status) { RecordedExits().push_back(status); });
    }
    ~ShellRecording()
    {
        SetShellCallRecorder(nullptr);
        SetShellAssertionFunction(nullptr);
        SetShellExitFunction(nullptr);
        SetGLESContextCreator(nullptr);
        SetMetalDeviceProvider(nullptr);
        ResetRenderingAPIChoice();
        ResetShellState();
        ResetDisplays();
        KeyboardDelegate::Destroy();
    }
    ShellRecording(const ShellRecording&) = delete;
    // Displays and their capabilities start over with every test.
    static void ResetDisplays()
    {
        DisplayManager::Destroy();
        ResetHostScreens();
        ResetSurfaceCapabilities();
    }
    ShellRecording& operator=(const ShellRecording&) = delete;
};

inline int CountCalls(const std::vector<std::string>& calls, const std::string& name)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// The recorded calls from the first `from` on, keeping only the names listed.
inline std::vector<std::string> CallsAmong(const std::vector<std::string>& names, size_t from = 0)
{
    std::vector<std::string> kept;
    const auto& calls = RecordedShellCalls();
    for (size_t index = from; index < calls.size(); ++index)
        if (std::find(names.begin(), names.end(), calls[index]) != names.end())
            kept.push_back(calls[index]);
    return kept;
}
