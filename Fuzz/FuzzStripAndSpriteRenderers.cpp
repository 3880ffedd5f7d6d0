// Fuzz target: the stored forms of the sprite, line and trail renderers.
// Seeds are files the tools' writer makes of each renderer in both byte
// orders (the plain and swapped reads) and of a line in its older layout
// ("m_WorldSpace") and a trail of its own fields only, whose type trees
// differ from the classes' (the converting read). The selector picks the
// seed and the rest is laid over it. Whatever was read, the renderer is
// woken as loading does and drawn once through a current camera into a
// device whose buffers are memory: a line draws two vertices a point, a
// sprite draws its sprite's indices, and nothing reads past what it wrote.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Renderers/StoredStripRenderers.h"

namespace
{
constexpr int kStripAndSpriteRenderersFileVersion = 15;

struct StripAndSpriteRenderersSeed
{
    // Kept beside the file's bytes because the input may change any of them: the renderer to build
    // is chosen from this value, not from what the altered file says.
    int classID;
    DynamicArray<uint8_t> bytes;
};

std::vector<StripAndSpriteRenderersSeed>* g_StripAndSpriteRenderersSeeds = nullptr;
RecordingDevice* g_Device = nullptr;
Moxel::GameObject* g_Holder = nullptr;
Sprite* g_Sprite = nullptr;
VertexChannelMap* g_Channels = nullptr;

// T need not be the class that classID names: StoredLine and StoredTrail are written under the
// renderers' ids, which gives files of that class with another layout. Each call appends two
// seeds, the one with bigEndian false first.
template <class T>
void AddStripAndSpriteRenderersSeeds(T& value, int classID)
{
    for (bool bigEndian : {false, true})
    {
        SerializedFileWriter writer(kStripAndSpriteRenderersFileVersion, bigEndian);
        writer.AddObject(value, static_cast<uint16_t>(classID));
        // The entry goes in empty and the writer then fills its bytes in place, so back() must
        // still be this entry when Write runs.
        g_StripAndSpriteRenderersSeeds->push_back(StripAndSpriteRenderersSeed{classID, DynamicArray<uint8_t>()});
        writer.Write(g_StripAndSpriteRenderersSeeds->back().bytes);
    }
}

Moxel::GameObject* MakeStripAndSpriteRenderersActiveGameObject()
{
    auto* gameObject = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    gameObject->Reset();
    gameObject->AwakeFromLoad(4);
    // The transform comes before activation and before any renderer or camera is added; DrawTrail
    // later moves the holder through it.
    AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr);
    gameObject->Activate();
    return gameObject;
}

// A renderer on a new game object of its own (g_Holder), which
// DestroyHolder takes away with it.
template <class T> T& AddToHolder()
{
    // There is one holder at a time. Calling this again before DestroyHolder would overwrite the
    // only pointer to the earlier game object, and the returned reference is good only until
    // DestroyHolder.
    g_Holder = MakeStripAndSpriteRenderersActiveGameObject();
    return *static_cast<T*>(AddComponentToGameObject(*g_Holder, T::kClassID, nullptr));
}

void DestroyHolder()
{
    DestroyObjectWithChecks(g_Holder, false);
    g_Holder = nullptr;
}

void DrawSprite(SpriteRenderer& renderer)
{
    // The sprite reference that was read may lead to no object; the set-up sprite then takes its
    // place so that there is something to draw.
    if (renderer.GetSprite() == nullptr)
        renderer.SetSprite(g_Sprite->GetInstanceID());
    // The device is shared by all inputs, so draws left by an earlier one must go before the check
    // below walks the list.
    g_Device->draws.clear();
    renderer.Render(0, *g_Channels);
    BatchInstanceData items[2];
    for (BatchInstanceData& item : items)
    {
        item.worldMatrix.SetIdentity();
        item.renderer = &renderer;
    }
    // The set-up sprite has six indices, so the single draw may record 6 and the batch of two 12,
    // or 6 twice. The check takes any multiple of six, and passes when nothing was drawn.
    renderer.RenderMultiple(items, 2, true, *g_Channels);
    for (const RecordingDevice::Draw& draw : g_Device->draws)
        FuzzCheck(draw.indices.size() % g_Sprite->GetRenderData().m_Indices.size() == 0);
}

void DrawLine(LineRenderer& line)
{
    g_Device->draws.clear();
    // Three points must give one range of 6 vertices. A line that records no draw passes as well.
    line.Render(0, *g_Channels);
    for (const RecordingDevice::Draw& draw : g_Device->draws)
        FuzzCheck(draw.ranges.size() == 1 && draw.ranges[0].vertexCount == 2 * line.GetPositions().size());
}

void DrawTrail(TrailRenderer& trail)
{
    Transform* transform = g_Holder->QueryTransform();
    // The holder steps through x = 0, 1 and 2 while UpdateTrail gets 0, 0.25 and 0.5. The trail is
    // told of each move by hand, after the position is set and before the update.
    for (int frame = 0; frame < 3; ++frame)
    {
        transform->SetPosition(Vector3f(static_cast<float>(frame), 0.0f, 5.0f));
        trail.TrailTransformChanged();
        trail.UpdateTrail(0.25f * static_cast<float>(frame));
    }
    trail.Render(0, *g_Channels);
}

template <class T, class Draw> void ReadAndDraw(const DynamicArray<uint8_t>& bytes, const Draw& draw)
{
    T& renderer = AddToHolder<T>();
    // Waking and drawing happen inside the callback, after every object of the file has been read
    // into the renderer and while the file is open. If the file does not open, neither runs, but
    // the holder is still destroyed.
    ReadStoredFileInto(bytes, renderer, [&] {
        renderer.AwakeFromLoad(0);
        draw(renderer);
    });
    DestroyHolder();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Material>();
    RegisterClassCallbacksOf<Texture2D>();
    RegisterClassCallbacksOf<Sprite>();
    RegisterClassCallbacksOf<Renderer>();
    RegisterClassCallbacksOf<Camera>();
    RegisterClassCallbacksOf<SpriteRenderer>();
    RegisterClassCallbacksOf<LineRenderer>(&LineRenderer::InitializeClass);
    RegisterClassCallbacksOf<TrailRenderer>(&TrailRenderer::InitializeClass);
    // Classes are registered above this call, and the first objects are produced below it.
    StartObjectModel();
    g_Device = new RecordingDevice;
    SetGfxDevice(g_Device);
    g_Channels = new VertexChannelMap;
    g_Channels->Bind(kShaderChannelVertex, 0);
    g_Channels->Bind(kShaderChannelColor, 1);
    g_Channels->Bind(kShaderChannelTexCoord0, 2);

    g_Sprite = ProduceObject<Sprite>(0, kMemBaseObjectId);
    SpriteRenderData data;
    for (int v = 0; v < 4; ++v)
        data.m_Vertices.push_back(SpriteVertex{Vector3f(static_cast<float>(v & 1), static_cast<float>(v >> 1), 0), {}});
    // DrawSprite takes a remainder by this list's size, so it must not be empty.
    data.m_Indices = {0, 1, 2, 0, 2, 3};
    g_Sprite->SetRenderData(data);

    // This game object is never put in g_Holder, so DestroyHolder leaves it alone and the camera
    // stays current for every input.
    GetRenderManager().SetCurrentCamera(static_cast<Camera*>(
        AddComponentToGameObject(*MakeStripAndSpriteRenderersActiveGameObject(), Camera::kClassID, nullptr)));

    g_StripAndSpriteRenderersSeeds = new std::vector<StripAndSpriteRenderersSeed>();
    {
        SpriteRenderer& sprite = AddToHolder<SpriteRenderer>();
        sprite.SetSprite(g_Sprite->GetInstanceID());
        sprite.SetColor(ColorRGBAf{0.5f, 0.25f, 1.0f, 0.75f});
        AddStripAndSpriteRenderersSeeds(sprite, SpriteRenderer::kClassID);
        DestroyHolder();
    }
    {
        LineRenderer& line = AddToHolder<LineRenderer>();
        line.Reset();
        AddStripAndSpriteRenderersSeeds(line, LineRenderer::kClassID);
        DestroyHolder();
        // Written straight from a plain value, so no holder is needed.
        StoredLine old{{Vector3f(0, 0, 5), Vector3f(1, 1, 5), Vector3f(2, 0, 6)}, false, "m_WorldSpace"};
        AddStripAndSpriteRenderersSeeds(old, LineRenderer::kClassID);
    }
    {
        TrailRenderer& trail = AddToHolder<TrailRenderer>();
        trail.Reset();
        AddStripAndSpriteRenderersSeeds(trail, TrailRenderer::kClassID);
        DestroyHolder();
        StoredTrail fields;
        fields.autodestruct = true;
        AddStripAndSpriteRenderersSeeds(fields, TrailRenderer::kClassID);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    // The set-up makes ten seeds, in pairs: sprite, line, older line, trail, trail fields.
    // Selector 13 gives 13 % 10 = 3, the big-endian line.
    const StripAndSpriteRenderersSeed& seed =
        (*g_StripAndSpriteRenderersSeeds)[input.selector % g_StripAndSpriteRenderersSeeds->size()];
    // A copy, so that laying the input over it leaves the seed unchanged for later inputs.
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == SpriteRenderer::kClassID)
        ReadAndDraw<SpriteRenderer>(bytes, DrawSprite);
    else if (seed.classID == LineRenderer::kClassID)
        ReadAndDraw<LineRenderer>(bytes, DrawLine);
    else
        ReadAndDraw<TrailRenderer>(bytes, DrawTrail);
}
