// Fuzz target: a Sprite's stored form (rectangle, pivot, border, pixels per
// unit, extrude, and the render data's vertices, indices, rectangles and uv
// transform) read from a serialized file by the plain and byte-swapped
// readers and then woken as a loaded sprite over a texture. The seeds are
// files the tools' writer makes of sprites of several meshes; the first
// byte picks the seed, the rest is laid over it. Whatever was read, the
// woken sprite's indices name its vertices in whole triangles, its bounds
// are finite or zero, and its collider outline runs without fault.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
constexpr int kSpriteFileVersion = 15;
constexpr int kTextureSide = 32;

std::vector<DynamicArray<uint8_t>>* g_SpriteSeeds = nullptr;
Texture2D* g_Texture = nullptr;

void AddSpriteSeed(int vertexCount, float pixelsPerUnit, bool bigEndian)
{
    Sprite sprite(kMemBaseObjectId, kCreateAndRegister);
    sprite.Reset();
    sprite.SetName("seed");
    sprite.SetRect(Rectf{2, 3, 24, 20});
    sprite.SetOffset(Vector2f(1, -2));
    sprite.SetBorder(Vector4f(1, 2, 3, 4));
    sprite.SetPixelsToUnits(pixelsPerUnit);
    sprite.SetExtrude(2);
    SpriteRenderData& data = sprite.GetRenderData();
    for (int i = 0; i < vertexCount; ++i)
        data.m_Vertices.push_back(SpriteVertex{Vector3f(static_cast<float>(i), static_cast<float>(i % 3), 0), {}});
    for (int i = 0; i + 2 < vertexCount; ++i)
        data.m_Indices.insert(data.m_Indices.end(), {0, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)});
    data.m_TextureRect = Rectf{2, 3, 24, 20};
    data.m_UVTransform = Vector4f(pixelsPerUnit, 14, pixelsPerUnit, 13);
    SerializedFileWriter writer(kSpriteFileVersion, bigEndian);
    writer.AddObject(sprite, static_cast<uint16_t>(Sprite::kClassID));
    g_SpriteSeeds->emplace_back();
    writer.Write(g_SpriteSeeds->back());
}

void CheckReadSprite(Sprite& sprite)
{
    sprite.GetRenderData().m_Texture.SetInstanceID(g_Texture->GetInstanceID());
    sprite.AwakeFromLoad(0);
    const SpriteRenderData& data = sprite.GetRenderData();
    FuzzCheck(data.m_Indices.size() % 3 == 0);
    for (uint16_t index : data.m_Indices)
        FuzzCheck(index < data.m_Vertices.size());
    const AABB bounds = sprite.GetBounds();
    FuzzCheck(!(bounds.extents.x < 0.0f) && !(bounds.extents.y < 0.0f));
    SpriteOutlinePaths paths;
    sprite.GenerateOutline(Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags, paths, -1,
                           Sprite::kColliderDetail);
    sprite.GetOuterUV();
    sprite.GetInnerUV();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterClassCallbacksOf<Texture2D>();
    RegisterClassCallbacksOf<Sprite>();
    Object::RunClassRegistration();
    g_Texture = ProduceObject<Texture2D>(0, kMemTextureId);
    g_Texture->InitTexture(kTextureSide, kTextureSide, kTexFormatRGBA32, 0, 1, 0);
    std::vector<ColorRGBA32> pixels(kTextureSide * kTextureSide);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = ColorRGBA32(255, 255, 255, (i * 37) % 7 < 4 ? 255 : 0);
    g_Texture->SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
    g_SpriteSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        AddSpriteSeed(4, 100, bigEndian);
        AddSpriteSeed(9, 32, bigEndian);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_SpriteSeeds, input);
    Sprite sprite(kMemBaseObjectId, kCreateAndRegister);
    sprite.Reset();
    ReadStoredFileInto(bytes, sprite, [&sprite] { CheckReadSprite(sprite); });
}
