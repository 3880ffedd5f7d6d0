// pellmora: the program's entry; the shell does the rest.
#include "Classes/Shell/ShellEntry.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"
#include "Runtime/VR/VRModule.h"

int main(int argc, char** argv)
{
    InstallVRModules();
    InstallTextRenderingModule();
    InstallBindings();
    return MoxelMain(argc, argv);
}
