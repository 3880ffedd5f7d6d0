// UserAuthorizationDialog's registration.
#include "Managed/Engine/UserAuthorizationDialog.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the dialog as a MonoBehaviour; its three methods are there for the runtime, but their
// bodies are empty.
MOXEL_ENGINE_CLASS(MoxelEngine::UserAuthorizationDialog, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(windowRect, warningIcon).Private();
    OSTRAC_METHOD(Start);
    OSTRAC_METHOD(OnGUI);
    OSTRAC_METHOD(DoUserAuthorizationDialog);
}
