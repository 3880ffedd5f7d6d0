// The built-in modules. Until a module's subsystem exists its callbacks do
// nothing; the subsystem then replaces its entry with its own functions.
#include "Runtime/Objects/RuntimeCallbackRegistry.h"

namespace
{
void NoModuleWork() {}

struct ModuleCallbacks
{
    RuntimeCallbackRegistry::Callback early, create, release;
};

constexpr ModuleCallbacks kNoOpModule{&NoModuleWork, &NoModuleWork, &NoModuleWork};

const ModuleCallbacks kBuiltinModules[] = {
    kNoOpModule,  // UI
    kNoOpModule,  // a module without content
    kNoOpModule,  // navigation
    kNoOpModule,  // animation
    kNoOpModule,  // audio
    kNoOpModule,  // particle systems
    kNoOpModule,  // legacy particles
    kNoOpModule,  // physics
    kNoOpModule,  // 2D physics
    kNoOpModule,  // terrain
    kNoOpModule,  // terrain physics
    kNoOpModule,  // text rendering
    kNoOpModule,  // occlusion culling
    kNoOpModule,  // VR
};
}  // namespace

void RegisterBuiltinModules(RuntimeCallbackRegistry& registry)
{
    for (const ModuleCallbacks& module : kBuiltinModules)
        registry.RegisterModule(module.early, module.create, module.release);
}
