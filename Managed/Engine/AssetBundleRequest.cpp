// The managed half of AssetBundleRequest.
#include "Managed/Engine/AssetBundleRequest.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Runs the load inside the accessors: asset and allAssets both go through Bundle, which raises on
// a null m_AssetBundle before dereferencing it, and ask the bundle anew on each call because no
// result is kept here.
AssetBundle& AssetBundleRequest::Bundle() const
{
    if (!m_AssetBundle)
        ostrac::Raise<ostrac::NullReferenceException>();
    return *m_AssetBundle;
}

// LoadAsset checks its arguments, so a null or empty m_Path or a null m_Type raises here;
// allAssets takes the unchecked call instead.
ostrac::Ref<MoxelEngine::Object> AssetBundleRequest::asset() const { return Bundle().LoadAsset(m_Path.Get(), m_Type.Get()); }

ostrac::Ref<ostrac::ArrayBase> AssetBundleRequest::allAssets() const
{
    return Bundle().LoadAssetWithSubAssets_Internal(m_Path.Get(), m_Type.Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AssetBundleRequest, MoxelEngine::AsyncOperation)
{
    OSTRAC_FIELDS(m_AssetBundle, m_Path, m_Type).Private().NotSerialized();
}
