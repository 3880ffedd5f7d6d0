// The renderers module's classes, with the placeholder of the legacy
// particle renderer this build does not draw, and its internal calls.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Renderers/BillboardAsset.h"
#include "Runtime/Renderers/BillboardRenderer.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererBindings.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"

namespace
{
// A row gives its class's functions in the order initialize, post-initialize and cleanup, with
// null where the class supplies none. Renderer fills all three and is the one row with a
// post-initialize step, while BillboardAsset and BillboardRenderer fill none. A static function
// added to a class is not reached through this table until its row names it, so the row must
// change together with the class.
const ClassListEntry kRenderersClasses[] = {
    MOXEL_BUILT_CLASS(MeshRenderer, &MeshRenderer::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MeshFilter, &MeshFilter::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(Renderer, &Renderer::InitializeClass, &Renderer::PostInitializeClass, &Renderer::CleanupClass),
    MOXEL_BUILT_CLASS(TrailRenderer, &TrailRenderer::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LineRenderer, &LineRenderer::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LightmapSettings, &LightmapSettings::InitializeClass, nullptr, &LightmapSettings::CleanupClass),
    MOXEL_BUILT_CLASS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr,
                      &SkinnedMeshRenderer::CleanupClass),
    MOXEL_BUILT_CLASS(LODGroup, &LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass),
    MOXEL_BUILT_CLASS(BillboardAsset, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BillboardRenderer, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(SpriteRenderer, &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass),
};
}  // namespace

// Hands the table and the bindings function to the module macro. RegisterRendererBindings goes in
// as a pointer, so naming it here does not call it.
MOXEL_MODULE(moxel_renderers, kRenderersClasses, nullptr, &RegisterRendererBindings);
