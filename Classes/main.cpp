// pellmora: the program's entry; the shell does the rest.
#include "Classes/Shell/Ads/InstallAds.h"
#include "Classes/Shell/App/ShellEntry.h"
#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Classes/Shell/Video/InstallVideo.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"
#include "Runtime/VR/VRModule.h"

int main(int argc, char** argv)
{
    InstallVRModules();
    InstallTextRenderingModule();
    // The engine's binding groups over the shell's Game Center layer; the
    // ads and the video layer, which the shell reaches through what they install.
    InstallShellBindings();
    InstallAds();
    InstallVideo();
    return MoxelMain(argc, argv);
}
