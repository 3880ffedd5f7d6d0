// pellmora: the program's entry; the shell does the rest.
#include "Classes/Shell/App/ShellEntry.h"
#include "Classes/Shell/GameCenter/GameCenterLayer.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"
#include "Runtime/VR/VRModule.h"

int main(int argc, char** argv)
{
    InstallVRModules();
    InstallTextRenderingModule();
    // The engine's binding groups and the shell's own (Game Center).
    InstallShellBindings();
    return MoxelMain(argc, argv);
}
