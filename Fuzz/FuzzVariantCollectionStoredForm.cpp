// Fuzz target: a shader variant collection's stored form read from a
// serialized file by the plain and byte-swapped readers, and through its
// stored type tree when the tree read differs from the class's; then loaded
// and warmed up on a device that draws nothing. The seeds are files the
// tools' writer makes of a collection in both byte orders; the first byte
// picks the seed, the rest is laid over it. Whatever was read, every
// variant's keywords survive their stored text.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kVariantCollectionFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_VariantCollectionSeeds = nullptr;

void CheckCollection(ShaderVariantCollection& collection)
{
    collection.AwakeFromLoad(0);
    for (const auto& [shader, info] : collection.m_Shaders)
        for (const ShaderVariantCollection::VariantInfo& variant : info.variants)
            FuzzCheck(ShaderKeywordSet::FromString(ShaderKeywordSet::ToString(variant.keywords).c_str()) ==
                      variant.keywords);
    collection.WarmUp();
    FuzzCheck(collection.IsWarmedUp());
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Shader>();
    RegisterClassCallbacksOf<ShaderVariantCollection>();
    StartObjectModel();
    CreateNullGfxDevice();
    InitializeShaderGlobals();
    g_VariantCollectionSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        auto* collection = ProduceObject<ShaderVariantCollection>();
        ShaderVariantCollection::ShaderInfo& first = collection->m_Shaders[PPtr<Shader>(2)];
        first.variants.push_back({ShaderKeywordSet::FromString("FOG_EXP2 DIRECTIONAL"), 4});
        first.variants.push_back({ShaderKeywordSet(), 8});
        collection->m_Shaders[PPtr<Shader>(4)].variants.push_back({ShaderKeywordSet::FromString("SHADOWS_OFF"), 0});
        SerializedFileWriter writer(kVariantCollectionFileVersion, bigEndian);
        writer.AddObject(*collection, static_cast<uint16_t>(ShaderVariantCollection::kClassID));
        g_VariantCollectionSeeds->emplace_back();
        writer.Write(g_VariantCollectionSeeds->back());
        DestroySingleObject(collection);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_VariantCollectionSeeds, input);
    auto* collection = ProduceObject<ShaderVariantCollection>();
    ReadStoredFileInto(bytes, *collection, [collection] { CheckCollection(*collection); });
    DestroySingleObject(collection);
}
