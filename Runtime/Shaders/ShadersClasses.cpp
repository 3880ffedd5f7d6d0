// The shader module's classes and its internal calls.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialBindings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"

namespace
{
// Lists the module's six shader classes in one table and hands it, with the function that
// registers the material bindings, to the module macro. Material is the only entry that supplies a
// cleanup function.
const ClassListEntry kShadersClasses[] = {
    MOXEL_BUILT_CLASS(Material, nullptr, nullptr, &Material::CleanupClass),
    MOXEL_BUILT_CLASS(Shader, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ComputeShader, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ScriptMapper, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(CGProgram, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ShaderVariantCollection, nullptr, nullptr, nullptr),
};
}  // namespace

// The table has internal linkage, so this macro must stay in the same source file.
MOXEL_MODULE(moxel_shaders, kShadersClasses, nullptr, &RegisterMaterialBindings);
