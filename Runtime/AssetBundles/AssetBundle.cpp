// The asset bundle's registration, archive prefix and file kinds.
#include "Runtime/AssetBundles/AssetBundle.h"

#include <cstring>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
constexpr char kArchivePrefix[] = "archive:/";
}  // namespace

AssetBundle::~AssetBundle() { AssetBundleArchive::Unmount(m_Archive); }

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(AssetBundle)

CoreString GetAssetBundleArchivePrefix(const char* firstFileName)
{
    const char* name = firstFileName != nullptr ? firstFileName : "";
    const char* dot = std::strchr(name, '.');
    const CoreString folder(name, dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name));
    return CoreString(kArchivePrefix) + folder + "/";
}

bool IsSerializedFileExtension(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return true;
    return std::strcmp(dot + 1, "assets") == 0 || std::strcmp(dot + 1, "sharedAssets") == 0;
}
