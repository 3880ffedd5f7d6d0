// The UI library's destroy routine.
#include "Managed/EngineUI/Misc.h"

#include "Managed/Engine/Application.h"

namespace MoxelEngine::UI
{
// Chooses the engine's destroy call by where the code runs; in a player the object can outlive
// this call, despite the method's name.
void Misc::DestroyImmediate(MoxelEngine::Object* obj)
{
    if (MoxelEngine::Object::EqualsNull(obj))
        return;
    if (Application::isEditor())
        MoxelEngine::Object::DestroyImmediate(ostrac::Ref<MoxelEngine::Object>(obj));
    else
        MoxelEngine::Object::Destroy(ostrac::Ref<MoxelEngine::Object>(obj));
}
}  // namespace MoxelEngine::UI
