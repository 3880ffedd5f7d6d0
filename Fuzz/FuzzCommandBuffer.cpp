// Fuzz target: command-buffer streams replayed on the null device. The
// selector picks a seed stream the recorder wrote (every command, with
// inline property blocks, naming a real material, mesh and render texture)
// to lay the input over, or takes the input as the whole stream. Whatever
// the walk read, the pool hands out exactly the textures the buffer still
// lists, and the device matrices are as they were.
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Graphics/CommandBufferExecution.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
std::vector<std::vector<uint8_t>>* g_CommandBufferSeeds = nullptr;

void AddCommandBufferSeed(RenderingCommandBuffer& buffer)
{
    g_CommandBufferSeeds->push_back(buffer.GetStream());
    buffer.Clear();
}

void MakeSeeds(int32_t material, int32_t mesh, int32_t texture)
{
    RenderingCommandBuffer& buffer = *RenderingCommandBuffer::Create("Seed");
    Matrix4x4f identity;
    identity.SetIdentity();
    ShaderPropertyBlock properties;
    properties.AddFloat(GetPropertyNameIndex("_Amount"), 0.5f);
    const float tint[4] = {1, 0.5f, 0, 1};
    properties.AddVector(GetPropertyNameIndex("_Tint"), tint);
    properties.AddMatrix(GetPropertyNameIndex("_Space"), identity);
    properties.AddTexture(GetPropertyNameIndex("_MainTex"), 2, texture);
    const int temporary = GetPropertyNameIndex("_Temporary");
    RenderTargetRef target;
    target.instanceID = texture;
    RenderTargetRef named;
    named.temporaryNameID = temporary;
    RenderTargetRef builtin;
    builtin.builtinType = kBuiltinTargetCameraTarget;

    buffer.DrawMesh(identity, mesh, material, 0, -1, &properties);
    buffer.DrawProcedural(identity, material, 0, kPrimitiveTriangles, 3, 1, &properties);
    buffer.DrawProceduralIndirect(identity, material, -1, kPrimitiveLines, 1, 0, &properties);
    AddCommandBufferSeed(buffer);
    buffer.GetTemporaryRT(temporary, 64, 32, 0, 24, 1, 0, 1);
    buffer.SetRenderTarget(named);
    const float color[4] = {0, 0, 0, 1};
    buffer.ClearRenderTarget(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
    RenderTargetRef colors[2] = {target, named};
    buffer.SetRenderTargetMulti(2, colors, builtin);
    buffer.SetGlobalTexture(temporary, named);
    buffer.ReleaseTemporaryRT(temporary);
    AddCommandBufferSeed(buffer);
    buffer.SetRenderTarget(target);
    buffer.Blit(named, target, material, 0);
    buffer.SetGlobalFloat(GetPropertyNameIndex("_Amount"), 2.0f);
    buffer.SetGlobalVector(GetPropertyNameIndex("_Tint"), tint);
    buffer.SetGlobalMatrix(GetPropertyNameIndex("_Space"), identity);
    buffer.DrawRenderer(0, material, 0, -1);
    AddCommandBufferSeed(buffer);
    buffer.Release();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    CreateNullGfxDevice();
    InitializeShaderGlobals();
    CreateRenderBufferManager();
    // Buffers give their temporaries back through the cameras' services.
    InstallPlayerCameraServices();

    Shader* shader = ProduceObject<Shader>();
    const std::string text = "Shader \"Fuzz/TwoPasses\" { SubShader { Pass { } Pass { } } }";
    shader->SetTextAndRefresh(TextAsset::ScriptString(text.c_str(), text.size()));
    Material* material = Material::CreateMaterial(shader, 0);
    Mesh* mesh = ProduceObject<Mesh>();
    RenderTexture* texture = ProduceObject<RenderTexture>();
    texture->SetWidth(16);
    texture->SetHeight(16);
    g_CommandBufferSeeds = new std::vector<std::vector<uint8_t>>();
    MakeSeeds(material->GetInstanceID(), mesh->GetInstanceID(), texture->GetInstanceID());
}

void FuzzOneInput(const FuzzInput& input)
{
    ResetLogMessageOnce();
    // Names from the input would otherwise pile up in the global sheet.
    GetDefaultPassContext().properties.Clear();
    RenderingCommandBuffer& buffer = *RenderingCommandBuffer::Create("Fuzz");
    if (input.selector < g_CommandBufferSeeds->size())
    {
        // The first byte places the rest anywhere in the seed, so that
        // short inputs reach the later records and the property blocks.
        std::vector<uint8_t> stream = (*g_CommandBufferSeeds)[input.selector];
        const size_t at = input.size > 0 ? size_t(input.bytes[0]) * stream.size() / 256 : 0;
        for (size_t i = 1; i < input.size && at + i - 1 < stream.size(); ++i)
            stream[at + i - 1] ^= input.bytes[i];
        buffer.AppendBytes(stream.data(), stream.size());
    }
    else
    {
        buffer.AppendBytes(input.bytes, input.size);
    }
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f world = device.GetWorldMatrix();
    Execute(buffer, GetDefaultPassContext());
    FuzzCheck(std::memcmp(&world, &device.GetWorldMatrix(), sizeof(world)) == 0);
    int listed = 0;
    for (const RenderingCommandBuffer::Temporary& pair : buffer.GetTemporaries())
        listed += pair.second != nullptr ? 1 : 0;
    FuzzCheck(GetRenderBufferManager()->GetTempBufferCount() == listed);
    buffer.Release();
    FuzzCheck(GetRenderBufferManager()->GetTempBufferCount() == 0);
    // Sizes from the input make new textures; the free ones go each time.
    GetRenderBufferManager()->GarbageCollect(0);
}
