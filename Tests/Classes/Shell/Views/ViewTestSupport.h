// An application delegate with its window and rendering view but no engine:
// the screen manager of this platform, every orientation enabled for
// automatic rotation unless a test says otherwise, a landscape device, and
// the notifications posted to plugins noted by name.
#pragma once

#include <string>
#include <vector>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Classes/Shell/Views/MoxelView.h"
#include "Classes/Shell/Views/MoxelViewControllers.h"
#include "Classes/Shell/Views/ScreenManagerIPhone.h"
#include "Classes/Shell/Views/ShellView.h"
#include "Classes/Shell/Views/StatusBarSettings.h"
#include "Platform/Host/DeviceOrientation.h"
#include "Platform/Host/NotificationCenter.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"

class ViewHandlingFixture
{
public:
    explicit ViewHandlingFixture(int width = 1136, int height = 640)
    {
        ResetViewState();
        SetMainViewSize(width, height);
        UseScreenManagerIPhone();
        CreateScreenManager();
        for (int orientation = 1; orientation <= 4; ++orientation)
            GetScreenManager().SetAllowedOrientation(orientation, true);
        AddNotificationObserver("", [this](const HostNotification& note) { posted.push_back(note.name); });
        controller.init();
    }
    ~ViewHandlingFixture()
    {
        HideActivityIndicator();
        HideSplashScreen();
        ReleaseScreenManager();
        SetScreenManagerFactory(nullptr);
        SetOrientationsChangedHook(nullptr);
        ResetViewState();
    }
    ViewHandlingFixture(const ViewHandlingFixture&) = delete;
    ViewHandlingFixture& operator=(const ViewHandlingFixture&) = delete;

    // Window, view and root controller as launch leaves them, splash included.
    void Launch()
    {
        controller.createViews();
        controller.createUI();
    }

    std::vector<std::string> posted;
    ShellRecording recording;
    MoxelAppController controller;

private:
    static void ResetViewState()
    {
        RemoveAllNotificationObservers();
        ResetScreenStateIPhone();
        ResetDeviceOrientation();
        SetSystemInterfaceOrientation(0);
        SetViewAnimationsEnabled(true);
        SetAttemptRotationToDeviceOrientation(nullptr);
        ResetStatusBarSettings();
        SetMainViewSize(ScreenManager::kDefaultWidth, ScreenManager::kDefaultHeight);
    }
};
