#include "Tools/DataBuilder/BuilderRuntime.h"

#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/RuntimeStartup.h"

void StartBuilderRuntime()
{
    StartRuntime();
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
