/*
 * Stores which keyword sets and pass types of each shader are wanted, and draws each of them ahead
 * of time with a triangle that covers nothing. WarmUp makes sure a frame is open and calls
 * DrawVariants, which commits one small vertex chunk and draws it again for each variant whose
 * pass FindWarmUpPass can find. Once m_WarmedUp is set, further calls of WarmUp return at once.
 */
#include "Runtime/Shaders/ShaderVariantCollection.h"

#include <cstring>
#include <string>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/StaticMeshVertexFormat.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

namespace
{
// A mesh-like vertex: position, normal, colour, two UV sets and tangent.
constexpr uint32_t kWarmUpChannelMask = 159;
// Position and normal take 12 bytes each, the colour 4, the two UV sets 8 each and the tangent 16,
// which makes 60. It has to change together with the channel mask.
constexpr uint32_t kWarmUpStride = 60;
constexpr uint32_t kWarmUpVertexCount = 3;
constexpr float kWarmUpNear = -1.0f;
constexpr float kWarmUpFar = 100.0f;

// The variants are stored under the type name of a set.
struct StoredVariantSet
{
    // A reference, so a read fills the ShaderInfo's own vector and nothing has to be copied back.
    std::vector<ShaderVariantCollection::VariantInfo>& variants;
};
}  // namespace

template <> struct SerializeTraits<StoredVariantSet> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction> static void Transfer(StoredVariantSet& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.variants);
    }
};

template <class TransferFunction> void ShaderVariantCollection::VariantInfo::Transfer(TransferFunction& transfer)
{
    // The keyword set is stored as text: a writer fills the string before the transfer, and a
    // reader turns it back into a set after it.
    std::string text;
    if constexpr (!TransferFunction::kIsReading)
        text = ShaderKeywordSet::ToString(keywords);
    transfer.Transfer(text, "keywords");
    if constexpr (TransferFunction::kIsReading)
        keywords = ShaderKeywordSet::FromString(text.c_str());
    TRANSFER(passType);
}

template <class TransferFunction> void ShaderVariantCollection::ShaderInfo::Transfer(TransferFunction& transfer)
{
    StoredVariantSet stored{variants};
    transfer.Transfer(stored, "variants");
}

template <class TransferFunction> void ShaderVariantCollection::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Shaders);
}

IMPLEMENT_OBJECT_TRANSFERS(ShaderVariantCollection)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ShaderVariantCollection);

// Takes the first pass of the wanted type in subshader order, skipping subshaders above the LOD
// limit: with a limit of 200, one of LOD 300 is passed over. When it returns false, subShader and
// pass are left as they were.
bool ShaderVariantCollection::FindWarmUpPass(const Shadrix::RuntimeShader& runtime, int passType, int maximumLOD,
                                             int& subShader, int& pass)
{
    for (size_t s = 0; s < runtime.subShaders.size(); ++s)
    {
        const Shadrix::SubShader& candidate = *runtime.subShaders[s];
        if (candidate.lod > maximumLOD)
            continue;
        for (int p = 0; p < candidate.passCount; ++p)
        {
            if (candidate.passes[static_cast<size_t>(p)]->lightMode == passType)
            {
                subShader = static_cast<int>(s);
                pass = p;
                return true;
            }
        }
    }
    return false;
}

void ShaderVariantCollection::WarmUp()
{
    if (m_WarmedUp)
        return;
    // Set before any work, so a call that leaves early below still counts as the one warm-up.
    m_WarmedUp = true;
    if (m_Shaders.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    // Only a frame opened here is ended here; a frame the caller already has open is left running.
    const bool beginsFrame = !device.IsInsideFrame();
    if (beginsFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            return;
        }
    }
    DrawVariants();
    if (beginsFrame)
        device.EndFrame();
}

void ShaderVariantCollection::DrawVariants()
{
    GfxDevice& device = GetGfxDevice();
    if (device.GetRenderer() == kGfxRendererNull)
        return;
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (vbo == nullptr ||
        !vbo->AcquireChunk(kWarmUpStride, kWarmUpVertexCount, 0, kPrimitiveTriangleStrip, &vertices, &indices))
        return;
    // Clears 180 bytes, three vertices of 60. With all corners at the same point the triangle has
    // no area, so the draws leave no pixels behind.
    std::memset(vertices, 0, kWarmUpStride * kWarmUpVertexCount);
    vbo->CommitChunk(kWarmUpVertexCount, 0);

    static StaticMeshVertexFormat s_Format(kWarmUpChannelMask);
    VertexDeclaration* declaration = s_Format.Get()->GetVertexDeclaration(kWarmUpChannelMask);
    DeviceMatrixScope matrices;
    LoadFullscreenOrtho(false, kWarmUpNear, kWarmUpFar);
    ShaderPassContext& context = GetDefaultPassContext();
    // The default pass context is shared, so its keywords are put back after the loop. The skips
    // inside the loop use continue, not return, so they cannot miss that step.
    const ShaderKeywordSet savedKeywords = context.keywords;
    const int maximumLOD = Shader::GetGlobalMaximumLOD();
    for (const auto& [reference, info] : m_Shaders)
    {
        Shader* shader = DynamicObjectCast<Shader>(InstanceIDToObject(reference.GetInstanceID()));
        const Shadrix::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        // Shaders that are not loaded, or whose parse is still put off, are skipped; nothing here
        // parses them.
        if (runtime == nullptr)
            continue;
        for (const VariantInfo& variant : info.variants)
        {
            int subShader = 0;
            int pass = 0;
            if (variant.passType < 0 || variant.passType >= Shadrix::kLightModeCount ||
                !FindWarmUpPass(*runtime, variant.passType, maximumLOD, subShader, pass))
                continue;
            // FindWarmUpPass stops at its first match, so when that pass is of another kind no
            // later pass is tried for this variant.
            if (runtime->subShaders[static_cast<size_t>(subShader)]->passes[static_cast<size_t>(pass)]->kind !=
                Shadrix::kPassNormal)
                continue;
            context.keywords = variant.keywords;
            // The shader's default values take the place of a material's. A null result means
            // there is nothing to draw with, and the variant is left out.
            const VertexChannelMap* channels = shader->SetPass(subShader, pass, 0, runtime->defaults, context);
            if (channels != nullptr)
                vbo->DrawCommittedChunk(*channels, declaration);
        }
    }
    context.keywords = savedKeywords;
}
