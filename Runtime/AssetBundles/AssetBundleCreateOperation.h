// AssetBundleCreateOperation: the operation that a script's
// AssetBundleCreateRequest follows while a bundle is made. It refers to the
// bundle once made (by instance ID, so an unloaded bundle reads as none) and
// carries whether the maker checks the bundle's compatibility with this
// runtime (on unless the script turns it off). Main thread only.
#pragma once

#include "Runtime/AssetBundles/AsyncOperation.h"
#include "Runtime/Serialize/PPtr.h"

class AssetBundle;

class AssetBundleCreateOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Done; }
    float GetProgress() override { return m_Done ? 1.0f : 0.0f; }

    // The made bundle, or none when making it failed: the operation is done
    // and the coroutine waiting for it resumes.
    void Complete(AssetBundle* bundle);
    // Null while there is none.
    AssetBundle* GetAssetBundle() const;

    bool GetCheckCompatibility() const { return m_CheckCompatibility; }
    void DisableCompatibilityChecks() { m_CheckCompatibility = false; }

private:
    PPtr<AssetBundle> m_AssetBundle;
    bool m_CheckCompatibility = true;
    bool m_Done = false;
};
