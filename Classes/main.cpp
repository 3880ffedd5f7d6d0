// pellmora: the program's entry; the shell does the rest.
#include <cstdlib>
#include <cstring>

#include "Classes/Shell/Ads/InstallAds.h"
#include "Classes/Shell/App/ShellEntry.h"
#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Classes/Shell/Video/InstallVideo.h"
#include "Runtime/GfxDevice/opengles/DeviceCapsGLES.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/VR/VRModule.h"

namespace
{
bool EnvironmentFlagIsOn(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}
}  // namespace

int main(int argc, char** argv)
{
    SetLogGLExtensionList(EnvironmentFlagIsOn("PELLMORA_LOG_GL_EXTENSIONS"));
    InstallVRModules();
    InstallShippedModules();
    // The engine's binding groups over the shell's Game Center layer; the
    // ads and the video layer, which the shell reaches through what they install.
    InstallShellBindings();
    InstallAds();
    InstallVideo();
    return MoxelMain(argc, argv);
}
