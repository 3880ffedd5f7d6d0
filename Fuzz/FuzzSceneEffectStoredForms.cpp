// Fuzz target: the stored forms of the scene's effect objects (a flare with
// its elements, a lens flare, a flare layer, a halo and a camera's skybox)
// read from a serialized file by the plain and byte-swapped readers. A read
// flare's elements are then placed in their texture cells: whatever layout
// and image indices were read, every cell a layout of 0 or more names has
// finite edges, and a negative layout names none. The seeds are files the
// tools' writer makes of each object in both byte orders; the first byte
// picks the seed, the rest is laid over it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/RenderSettings/Flare.h"
#include "Runtime/RenderSettings/Halo.h"
#include "Runtime/RenderSettings/LensFlare.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kEffectFileVersion = 15;

struct EffectSeed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<EffectSeed>* g_EffectSeeds = nullptr;

template <class T>
void AddEffectSeed(bool bigEndian, void (*prepare)(T&))
{
    T* object = ProduceObject<T>();
    object->Reset();
    prepare(*object);
    SerializedFileWriter writer(kEffectFileVersion, bigEndian);
    writer.AddObject(*object, static_cast<uint16_t>(T::kClassID));
    g_EffectSeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_EffectSeeds->back().bytes);
    DestroySingleObject(object);
}

void CheckFlare(const Flare& flare)
{
    if (flare.GetTextureLayout() < 0)
        return;
    for (const FlareElement& element : flare.GetElements())
    {
        const FlareImageCell cell =
            Flare::ComputeImageCell(flare.GetTextureLayout(), static_cast<int32_t>(element.m_ImageIndex), 0.01f, 0.01f);
        for (float edge : {cell.left, cell.right, cell.top, cell.bottom})
            FuzzCheck(std::isfinite(edge));
    }
}

template <class T>
void ReadEffect(const DynamicArray<uint8_t>& bytes)
{
    ReadStoredFileIntoNew<T>(bytes, [](T&) {});
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterClassCallbacksOf<Flare>();
    RegisterClassCallbacksOf<LensFlare>(&LensFlare::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacksOf<FlareLayer>();
    RegisterClassCallbacksOf<Halo>(&Halo::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacksOf<Skybox>();
    Object::RunClassRegistration();
    g_EffectSeeds = new std::vector<EffectSeed>();
    for (bool bigEndian : {false, true})
    {
        AddEffectSeed<Flare>(bigEndian, [](Flare& flare) {
            flare.SetTexture(12345);
            flare.SetTextureLayout(5);
            flare.GetElements().resize(3);
            flare.GetElements()[2].m_ImageIndex = 7;
        });
        AddEffectSeed<LensFlare>(bigEndian, [](LensFlare& flare) {
            flare.SetFlare(12345);
            flare.SetDirectional(true);
        });
        AddEffectSeed<FlareLayer>(bigEndian, [](FlareLayer&) {});
        AddEffectSeed<Halo>(bigEndian, [](Halo& halo) { halo.SetSize(-2.0f); });
        AddEffectSeed<Skybox>(bigEndian, [](Skybox& skybox) { skybox.SetMaterial(12345); });
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const EffectSeed& seed = (*g_EffectSeeds)[input.selector % g_EffectSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    switch (seed.classID)
    {
        case Flare::kClassID:
            ReadStoredFileIntoNew<Flare>(bytes, [](Flare& flare) { CheckFlare(flare); });
            break;
        case LensFlare::kClassID:
            ReadEffect<LensFlare>(bytes);
            break;
        case FlareLayer::kClassID:
            ReadEffect<FlareLayer>(bytes);
            break;
        case Halo::kClassID:
            ReadEffect<Halo>(bytes);
            break;
        default:
            ReadEffect<Skybox>(bytes);
            break;
    }
}
