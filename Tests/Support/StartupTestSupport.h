// Support of the start-up tests: data folders built from the content text
// by the data builder, a whole engine start on them with a null
// graphics device, and scenarios that run in a child process of their own,
// since start-up and shutdown happen once per process.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "Tests/Support/ChildProcessScenario.h"

namespace Moxel
{
class GameObject;
}  // namespace Moxel

// What the "mainData" of a data folder holds; the other files are the content's.
enum class MainDataContent
{
    // The content as it is: the seven preloaded managers, the time, tag and
    // resource managers and scene 0 (the boot screen) in "mainData", the
    // other scenes in files of their own; built by the current engine version.
    kComplete,
    // As complete, without the player settings (the first preloaded manager).
    kWithoutPlayerSettings,
    // As complete, without the tag manager.
    kWithoutTagManager,
    // As complete, but built by an engine version that sent no focus messages.
    kOldEngineVersion,
    // As complete, without the cameras of scene 0 (the boot screen), which
    // stays on: its frames hold only what the command line draws.
    kWithoutCameras,
    // As complete, with the service counter's camera on the forward path
    // or on the light pre-pass in place of deferred shading.
    kServiceBellForward,
    kServiceBellPrePass,
    // As complete, with the entrance's particle renderers switched off: its
    // particles are simulated but not drawn.
    kWithoutParticleRenderers,
    // As complete, with the entrance's legacy emitters (the awning's drips,
    // the sign's glints) emitting nothing.
    kWithoutLegacyEmission,
    // As complete, without the entrance's text meshes: their renderers draw nothing.
    kWithoutTextMeshes,
};

// The loaded game object of that name, or null.
Moxel::GameObject* FindGameObject(const char* name);

// The fixture of the start-up tests. The data folders a test makes go when
// the test ends, under this fixture or any other.
class StartupTest : public ::testing::Test
{
};

// An empty folder "<name>-<pid>" under the temporary folder, removed when
// the process that made it ends: a child forked by a later test ends with
// the static objects it inherited and leaves the folder to its parent.
class ProcessFolder
{
public:
    explicit ProcessFolder(const std::string& name);
    ~ProcessFolder();
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

private:
    pid_t m_Owner;
    std::filesystem::path m_Path;
};

// A folder under the test's temporary folder holding every file of the
// content. Each variant is built by a process of its own so the class
// registry of the scenario starts fresh, and copied for each test: building
// takes seconds under the sanitizers, and gives the same bytes every time,
// so it is built once per process, or once per run of the test command for
// all the processes of a program run in shards.
std::string MakeDataFolder(MainDataContent content);
// The same variant copied into a folder of the caller's, outside any test
// (a benchmark's engine); false when it cannot be built.
bool CopyDataFolderTo(const std::string& folder, MainDataContent content);
// A folder without "mainData".
std::string MakeEmptyDataFolder();

// Which of the built files a bundle's "Data" receives.
enum class BundleData
{
    // "mainData" alone: the shared assets and the built-in resources stay
    // out, so their shaders do not load.
    kMainDataOnly,
    kEveryFile,
};
// A bundle folder in the test's folder whose "Data" holds those of the
// files built from the content.
std::string MakeBundleFolder(MainDataContent content, BundleData data);

// The preferences file of an engine the tests start, in its data folder.
inline constexpr const char* kTestPrefsFileName = "playerprefs";

// The room the tests of the rooms start in.
inline constexpr const char* kRoomsScene = "Entrance";

// Points the preferences at the folder's file, starts the script runtime as
// the shell does, pre-initialises, starts both stages on the folder with a
// null device, and loads the application; when the build has the rooms'
// scene, that scene then replaces the first one (the boot screen), as
// "-level Entrance" does in a run of the program.
// False as soon as a stage answers false.
bool StartEngine(const std::string& dataFolder);
// The same up to and including the stage without graphics.
bool StartEngineWithoutGraphics(const std::string& dataFolder);
// The file of the data folder that the running build reads the scene of
// that name from.
std::string SceneFilePath(const std::string& dataFolder, const char* sceneName);
// Cleans up, releases the device and post-cleans.
void StopEngine();

// The engine's clock for the time manager, moved by hand.
void UseManualClock();
void AdvanceManualClock(double seconds);
