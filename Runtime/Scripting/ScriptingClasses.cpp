// The scripting module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// One entry per class; TextAsset passes null for all three arguments after its name.
const ClassListEntry kScriptingClasses[] = {
    MOXEL_BUILT_CLASS(TextAsset, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_scripting, kScriptingClasses, nullptr);
