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
#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

namespace
{
constexpr int kFileVersion = 15;
constexpr int kTextureSize = 16;

struct Seed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<Seed>* g_Seeds = nullptr;

template <class T>
void AddSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
    g_Seeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_Seeds->back().bytes);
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
    g_Seeds = new std::vector<Seed>();
    for (bool bigEndian : {false, true})
    {
        GUITexture* image = ProduceObject<GUITexture>();
        image->Reset();
        image->SetTexture(12345);
        image->SetBorders(6, 6, 6, 6);
        image->GetPixelInset() = Rectf{-32.0f, -32.0f, 64.0f, 64.0f};
        AddSeed(*image, bigEndian);
        DestroySingleObject(image);
        GUILayer* layer = ProduceObject<GUILayer>();
        AddSeed(*layer, bigEndian);
        DestroySingleObject(layer);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const Seed& seed = (*g_Seeds)[input.selector % g_Seeds->size()];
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
