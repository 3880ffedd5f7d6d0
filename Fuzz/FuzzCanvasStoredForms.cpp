// Fuzz target: the stored forms of a canvas, a canvas group and a canvas
// renderer read from a serialized file by the plain and byte-swapped
// readers, then checked as loading checks them: a group's alpha stays
// within 0 and 1 and a canvas's scale factor at or above its floor. The
// seeds are files the tools' writer makes of each in both byte orders;
// the first byte picks the seed, the rest is laid over it.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
constexpr int kCanvasFileVersion = 15;

struct CanvasSeed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<CanvasSeed>* g_CanvasSeeds = nullptr;

template <class T>
void AddCanvasSeed(bool bigEndian)
{
    T* value = ProduceObject<T>();
    SerializedFileWriter writer(kCanvasFileVersion, bigEndian);
    writer.AddObject(*value, static_cast<uint16_t>(T::kClassID));
    g_CanvasSeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_CanvasSeeds->back().bytes);
    DestroySingleObject(value);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterClassCallbacksOf<UI::CanvasRenderer>();
    RegisterClassCallbacksOf<UI::CanvasGroup>();
    RegisterClassCallbacksOf<UI::Canvas>();
    Object::RunClassRegistration();
    g_CanvasSeeds = new std::vector<CanvasSeed>();
    for (bool bigEndian : {false, true})
    {
        AddCanvasSeed<UI::Canvas>(bigEndian);
        AddCanvasSeed<UI::CanvasGroup>(bigEndian);
        AddCanvasSeed<UI::CanvasRenderer>(bigEndian);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const CanvasSeed& seed = (*g_CanvasSeeds)[input.selector % g_CanvasSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    switch (seed.classID)
    {
        case UI::Canvas::kClassID:
            ReadStoredFileIntoNew<UI::Canvas>(bytes, [](UI::Canvas& canvas) {
                canvas.CheckConsistency();
                FuzzCheck(canvas.GetScaleFactor() >= UI::Canvas::kMinimumScale);
            });
            break;
        case UI::CanvasGroup::kClassID:
            ReadStoredFileIntoNew<UI::CanvasGroup>(bytes, [](UI::CanvasGroup& group) {
                group.CheckConsistency();
                FuzzCheck(group.GetAlpha() >= 0.0f && group.GetAlpha() <= 1.0f);
            });
            break;
        default:
            ReadStoredFileIntoNew<UI::CanvasRenderer>(
                bytes, [](UI::CanvasRenderer& renderer) { FuzzCheck(renderer.GetVertices().empty()); });
            break;
    }
}
