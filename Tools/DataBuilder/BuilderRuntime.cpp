#include "Tools/DataBuilder/BuilderRuntime.h"

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Startup/RuntimeStartup.h"

void StartBuilderRuntime()
{
    StartRuntime();
    // Script fields of the engine's wrapper types (a layout group's padding,
    // a curve) are made and stored through their internal calls.
    InstallBindings();
    InitializeScriptingRootDomain();
    CreateAsyncReadManager();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    // Scene occlusion data is checked and kept through the module.
    CreateUmbraModule();
}

void StopBuilderRuntime()
{
    ReleaseUmbraModule();
    Object::RunCleanupCallbacks();
    DestroyAsyncReadManager();
    CleanupScripting();
    StopRuntime();
}
