// The rendering view's surface on a running engine, each scenario in a
// process of its own: a changed rendering setting re-creates the surface at
// the next frame step with the render delegate told before and after, a
// script's resolution survives later re-creations, and a device rotation
// re-creates the surface in the new shape at once.
#include <gtest/gtest.h>

#include <cstring>

#include "Classes/Shell/App/RenderPluginDelegate.h"
#include "Classes/Shell/Display/DisplaySurface.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Views/MoxelView.h"
#include "Classes/Shell/Views/ScreenManagerIPhone.h"
#include "Platform/Host/DeviceOrientation.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Classes/Shell/App/ShellLaunchSupport.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"

namespace
{
// Filter and expected result in one: a re-creation with a delegate attached leaves these three
// names in this order, and a frame without one leaves none.
const std::vector<std::string> kRecreation = {"recreateGLESSurface", "before recreate", "after recreate"};

// Writes its two hooks into the same list as the shell's own calls, which is what lets a test
// compare their order with recreateGLESSurface. It keeps no state of its own.
class RecordingRenderDelegate : public RenderPluginDelegate
{
public:
    void onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams*) override
    {
        RecordedShellCalls().push_back("before recreate");
    }
    void onAfterMainDisplaySurfaceRecreate() override { RecordedShellCalls().push_back("after recreate"); }
    // Announces both hooks by name for a caller that asks before calling. The first name ends in a
    // colon because that hook takes an argument, and the text must match exactly; other names are
    // left to the base class.
    bool respondsToSelector(const char* selector) const override
    {
        return std::strcmp(selector, "onBeforeMainDisplaySurfaceRecreate:") == 0 ||
               std::strcmp(selector, "onAfterMainDisplaySurfaceRecreate") == 0 ||
               RenderPluginDelegate::respondsToSelector(selector);
    }
};

// Changes only the current quality level's entry. Nothing is re-created here; the new value is
// picked up when a later frame step compares settings.
void SetAntiAliasing(int samples)
{
    QualitySettings* quality = GetQualitySettings();
    quality->GetLevels()[static_cast<size_t>(quality->GetCurrentIndex())].antiAliasing = samples;
}

class ViewSurface : public StartupTest
{
};

TEST_F(ViewSurface, AChangedSettingRecreatesTheSurfaceAtTheNextFrameStepOnly)
{
    // The bundle is made in the parent, while the engine and every global setting changed below
    // live in the child process and end with it.
    const std::string bundle = MakeBundle();
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        RecordingRenderDelegate delegate;
        MoxelAppController controller;
        controller.SetRenderDelegate(&delegate);
        LaunchAndActivate(controller, bundle, 1);
        Tick(controller);
        size_t from = RecordedShellCalls().size();
        Tick(controller);
        EXPECT_TRUE(CallsAmong(kRecreation, from).empty()) << "nothing changed";

        const struct
        {
            const char* change;
            // A plain function pointer is enough because the lambdas capture nothing and act on
            // global settings.
            void (*apply)();
        } changes[] = {
            {"sample count",
             [] {
                 // The ES 2 device multisamples only when the driver says so.
                 SurfaceCapabilitiesGLES multisampling = GetSurfaceCapabilitiesGLES();
                 // Changes one field of the current capabilities and keeps the rest. Without it
                 // the new sample count would not count as a difference, and no re-creation would
                 // follow.
                 multisampling.multisample = true;
                 SetSurfaceCapabilitiesGLES(multisampling);
                 SetAntiAliasing(2);
             }},
            {"depth setting", [] { GetPlayerSettingsPtr()->disableDepthAndStencilBuffers = true; }},
        };
        for (const auto& c : changes)
        {
            // Changes pile up: the depth row runs with the sample count still at 2, which is why
            // both values can be checked on the surface after the loop.
            c.apply();
            // Marked after the change is applied, so the three calls must come from the frame step
            // and not from the setting itself.
            from = RecordedShellCalls().size();
            Tick(controller);
            EXPECT_EQ(kRecreation, CallsAmong(kRecreation, from)) << c.change;
            from = RecordedShellCalls().size();
            // The surface now has the new settings, so a second step must find nothing to do. A
            // mark that was not cleared would show up here as a re-creation on every frame.
            Tick(controller);
            EXPECT_TRUE(CallsAmong(kRecreation, from).empty()) << c.change << ": once only";
        }
        EXPECT_EQ(2, GetMainDisplaySurface()->sampleCount);
        EXPECT_EQ(1, GetMainDisplaySurface()->noDepthStencil);
        controller.applicationWillTerminate();
    });
}

TEST_F(ViewSurface, AScriptsResolutionSurvivesLaterRecreations)
{
    // The script asks for 568 by 320, already a landscape shape, so its sides are not swapped. The
    // size has to be stored as a request, not only written to the surface, to be there again
    // whenever the surface is rebuilt.
    const std::string bundle = MakeBundle();
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        GetScreenManager().RequestResolution(568, 320, true, -1);
        Tick(controller);
        EXPECT_EQ(568u, GetMainDisplaySurface()->targetWidth);
        EXPECT_EQ(320u, GetMainDisplaySurface()->targetHeight);
        SetAntiAliasing(2);
        Tick(controller);
        EXPECT_EQ(568u, GetMainDisplaySurface()->targetWidth) << "a re-creation keeps the requested size";
        EXPECT_EQ(568, GetScreenManager().GetWidth());
        controller.applicationWillTerminate();
    });
}

TEST_F(ViewSurface, TurningTheDeviceRecreatesTheSurfaceInTheNewShapeAndRendersAtOnce)
{
    // No frame step follows the turn, so all five expected calls come from within RotateDevice
    // itself. The launch must have ended in landscape, or turning to 1 would change nothing.
    // Afterwards the system surface is 640 by 1136, and the rendering target and the engine's
    // screen size have followed it.
    const std::string bundle = MakeBundle();
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        Tick(controller);
        ASSERT_EQ(3, controller.moxelView()->contentOrientation());
        const size_t from = RecordedShellCalls().size();
        RotateDevice(1);
        EXPECT_EQ((std::vector<std::string>{"StartReorientation", "recreateGLESSurface", "RenderMainDisplayFrame",
                                            "RenderMainDisplayFrame", "FinishReorientation"}),
                  CallsAmong({"StartReorientation", "recreateGLESSurface", "RenderMainDisplayFrame",
                              "FinishReorientation"},
                             from))
            << "the re-creation's unshown frame, then the rotation's own";
        EXPECT_EQ(1, controller.moxelView()->contentOrientation());
        EXPECT_EQ(640u, GetMainDisplaySurface()->systemSurfaceWidth);
        EXPECT_EQ(1136u, GetMainDisplaySurface()->systemSurfaceHeight);
        EXPECT_EQ(640u, GetMainDisplaySurface()->targetWidth);
        EXPECT_EQ(1, GetScreenManager().GetScreenOrientation());
        EXPECT_EQ(640, GetScreenManager().GetWidth());
        controller.applicationWillTerminate();
    });
}
}  // namespace
