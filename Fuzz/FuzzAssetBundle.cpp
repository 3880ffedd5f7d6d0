// Fuzz target: a download's bytes loaded as an asset bundle, its main asset
// and all its assets loaded, and the bundle unloaded with them, so every
// input starts from an empty memory file system. With bit 7 of the first
// byte set the rest is the whole download; otherwise the rest is XORed onto
// a valid bundle the tools' writer made (two texts and a game object with
// its transform), so mutations reach the bundle object's table and the
// assets' slices. Bit 0 turns the compatibility check off.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/Loading/AssetBundleLoading.h"
#include "Runtime/Player/Loading/AssetBundleUnloading.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/AssetBundleFileSupport.h"

namespace
{
constexpr uint8_t kWholeInput = 0x80;
constexpr uint8_t kUnchecked = 0x01;

std::vector<uint8_t>& ValidBundle()
{
    static std::vector<uint8_t> bytes;
    return bytes;
}

bool AnyObject(Object&, const void*) { return true; }

TextAsset& AssetBundleText(const char* name, const char* text)
{
    TextAsset& asset = *ProduceObject<TextAsset>();
    asset.SetName(name);
    asset.SetText(text);
    return asset;
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllClasses();
    StartObjectModel();
    CreateAsyncReadManager();
    CreatePersistentManager();
    Moxel::GameObject& crate = CreateGameObject("Crate", "Transform", nullptr);
    BundleSpec spec;
    spec.assets = {{"assets/texts/welcome.txt", &AssetBundleText("welcome", "Welcome"), {}},
                   {"assets/texts/credits.txt", &AssetBundleText("credits", "Pellmora"), {}},
                   {"assets/props/crate.prefab", &crate, {crate.QueryTransform()}}};
    spec.mainAsset = 2;
    char folder[] = "/tmp/fuzzbundleXXXXXX";
    FuzzCheck(mkdtemp(folder) != nullptr);
    const std::string path = std::string(folder) + "/CAB-fuzz";
    FuzzCheck(WriteAssetBundleFile(path, spec));
    ValidBundle() = ReadWholeFile(path);
    FuzzCheck(!ValidBundle().empty());
    std::filesystem::remove_all(folder);
}

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> bytes(input.bytes, input.bytes + input.size);
    if ((input.selector & kWholeInput) == 0)
    {
        std::vector<uint8_t> mutated = ValidBundle();
        for (size_t i = 0; i < bytes.size() && i < mutated.size(); ++i)
            mutated[i] ^= bytes[i];
        bytes = std::move(mutated);
    }
    AssetBundle* bundle =
        LoadAssetBundleFromMemory(bytes.data(), bytes.size(), "fuzz", (input.selector & kUnchecked) == 0);
    if (bundle == nullptr)
        return;
    bundle->GetMainAsset();
    AssetBundle::ObjectList found;
    bundle->LoadAssetWithSubAssets("", &AnyObject, nullptr, found);
    bundle->LoadAsset("welcome", &AnyObject, nullptr);
    UnloadAssetBundleFiles(*bundle, true);
}
