// Completing the bundle-creation operation.
#include "Runtime/AssetBundles/AssetBundleCreateOperation.h"

#include "Runtime/AssetBundles/AssetBundle.h"

void AssetBundleCreateOperation::Complete(AssetBundle* bundle)
{
    m_AssetBundle.SetInstanceID(bundle != nullptr ? bundle->GetInstanceID() : 0);
    m_Done = true;
    InvokeCoroutine();
}

AssetBundle* AssetBundleCreateOperation::GetAssetBundle() const
{
    return DynamicObjectCast<AssetBundle>(Object::IDToPointer(m_AssetBundle.GetInstanceID()));
}
