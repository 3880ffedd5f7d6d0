// Fuzz target: a screen image's (GUITexture) and a GUI layer's stored forms
// read from a serialized file by the plain and byte-swapped readers. The
// image's place on a 320 × 480 camera is then measured and its grid built
// with the borders read over a 16 × 16 texture: whatever was read, every
// grid line stays within the pixel range a whole number holds. The seeds
// are files the tools' writer makes of an image with borders and of a
// layer in both byte orders; the first byte picks the seed, the rest is
// laid over it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kGUIElementFileVersion = 15;
constexpr int kTextureSize = 16;

struct GUIElementSeed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<GUIElementSeed>* g_GUIElementSeeds = nullptr;

template <class T>
void AddGUIElementSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kGUIElementFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
    g_GUIElementSeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_GUIElementSeeds->back().bytes);
}

void CheckImage(GUITexture& image)
{
    const Rectf rect = image.GetScreenRect(Rectf{0.0f, 0.0f, 320.0f, 480.0f});
    GUIGridLines lines;
    if (!MakeGUITextureGridLines(rect, image.GetLeftBorder(), image.GetRightBorder(), image.GetTopBorder(),
                                 image.GetBottomBorder(), kTextureSize, kTextureSize, lines))
        return;
    // The outer lines are the rectangle's rounded edges.
    for (float edge : {lines.x[0], lines.x[3], lines.y[0], lines.y[3]})
        FuzzCheck(std::abs(edge) <= kMaxPixelCoordinate);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterClassCallbacksOf<GUILayer>(&GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass);
    RegisterClassCallbacksOf<GUIElement>();
    RegisterClassCallbacksOf<GUITexture>();
    Object::RunClassRegistration();
    g_GUIElementSeeds = new std::vector<GUIElementSeed>();
    for (bool bigEndian : {false, true})
    {
        GUITexture* image = ProduceObject<GUITexture>();
        image->Reset();
        image->SetTexture(12345);
        image->SetBorders(6, 6, 6, 6);
        image->GetPixelInset() = Rectf{-32.0f, -32.0f, 64.0f, 64.0f};
        AddGUIElementSeed(*image, bigEndian);
        DestroySingleObject(image);
        GUILayer* layer = ProduceObject<GUILayer>();
        AddGUIElementSeed(*layer, bigEndian);
        DestroySingleObject(layer);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const GUIElementSeed& seed = (*g_GUIElementSeeds)[input.selector % g_GUIElementSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == GUITexture::kClassID)
    {
        GUITexture* image = ProduceObject<GUITexture>();
        ReadStoredFileInto(bytes, *image, [image] { CheckImage(*image); });
        DestroySingleObject(image);
        return;
    }
    GUILayer* layer = ProduceObject<GUILayer>();
    ReadStoredFileInto(bytes, *layer, [] {});
    DestroySingleObject(layer);
}
