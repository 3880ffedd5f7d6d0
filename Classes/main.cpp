// pellmora: the program's entry; the shell does the rest.
#include "Classes/Shell/ShellEntry.h"
#include "Classes/Shell/GameCenterBindings.h"
#include "Runtime/VR/VRModule.h"

int main(int argc, char** argv)
{
    InstallVRModules();
    InstallShellBindings();
    return MoxelMain(argc, argv);
}
