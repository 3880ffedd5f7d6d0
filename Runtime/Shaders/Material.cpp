// The material's lifecycle, its live sheet built from the shader and the
// saved values, the two state hashes, and its passes made current.
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <atomic>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

namespace
{
// ORs the material's keywords into the state's words in use for the life
// of the guard; the state's words come back on every way out.
class ScopedKeywordOr
{
public:
    // The whole keyword set is saved, though only the words in use are changed. A state word 0101
    // and a material word 0110 give 0111 until the guard ends.
    ScopedKeywordOr(ShaderPassContext& state, const ShaderKeywordSet& keywords)
        : m_State(state), m_Saved(state.keywords)
    {
        // Clamping keeps the loop inside the word array whatever count the state carries; a count
        // of zero or less merges nothing.
        const int words = std::clamp(state.keywordWordCount, 0, ShaderKeywordSet::kWordCount);
        for (int i = 0; i < words; ++i)
            state.keywords.words[i] |= keywords.words[i];
    }
    ~ScopedKeywordOr() { m_State.keywords = m_Saved; }
    // A copy would write the saved keywords back a second time, possibly over later changes, so
    // copying is ruled out.
    ScopedKeywordOr(const ScopedKeywordOr&) = delete;
    ScopedKeywordOr& operator=(const ScopedKeywordOr&) = delete;

private:
    ShaderPassContext& m_State;
    ShaderKeywordSet m_Saved;
};

// Comparing instance IDs answers without resolving the material's own reference, so nothing is
// loaded here. A null shader never counts as own.
bool IsOwnShader(const Shader* shader, const PPtr<Shader>& own)
{
    return shader != nullptr && shader->GetInstanceID() == own.GetInstanceID();
}
}  // namespace

uint64_t Material::NextChangeCount()
{
    // A loading thread reads materials while the main thread edits others.
    static std::atomic<uint64_t> s_Count{0};
    // Relaxed order is enough because only uniqueness matters, not the order of other memory.
    // fetch_add returns the old value, so the first count handed out is 1.
    return s_Count.fetch_add(1, std::memory_order_relaxed) + 1;
}

Material::~Material() { ReleaseProperties(); }

void Material::CleanupBeforeDestroy()
{
    // Only the sheet's texture registrations end here; the reference to the sheet itself is kept
    // until the destructor drops it.
    if (m_Properties != nullptr)
        m_Properties->UnregisterTextures();
    Super::CleanupBeforeDestroy();
}

void Material::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    NoteChange();
    // The set is derived from the stored string, and must be ready before BuildProperties, whose
    // hash step reads it.
    m_ShaderKeywordSet = ShaderKeywordSet::FromString(m_ShaderKeywords.c_str());
    BuildProperties();
}

void Material::Reset()
{
    Super::Reset();
    NoteChange();
    m_CustomRenderQueue = -1;
    ReleaseProperties();
    m_SavedProperties.Clear();
    // IDToPointer finds only a shader that is already loaded. Any other reference is cleared, and
    // the rebuild below then falls back to the error shader, or stops when there is none.
    if (DynamicObjectCast<Shader>(Object::IDToPointer(m_Shader.GetInstanceID())) == nullptr)
    {
        m_Shader.SetInstanceID(0);
        if (Shader::GetErrorShader() == nullptr)
            return;
    }
    m_ShaderKeywordSet = ShaderKeywordSet::FromString(m_ShaderKeywords.c_str());
    BuildProperties();
}

int64_t Material::GetRuntimeMemorySize() const
{
    const int64_t own = static_cast<int64_t>(sizeof(Material));
    return m_Properties != nullptr ? own + m_Properties->GetMemorySize() : own;
}

Shader* Material::ResolveOwnShader() const
{
    // A shader in another file loads on first use; other threads only find loaded ones.
    const int32_t instanceID = m_Shader.GetInstanceID();
    return DynamicObjectCast<Shader>(CurrentThreadIsMainThread() ? InstanceIDToObject(instanceID)
                                                                 : Object::IDToPointer(instanceID));
}

// The error shader can be null too, so callers still have to test the result.
Shader* Material::GetShader() const
{
    if (Shader* shader = ResolveOwnShader())
        return shader;
    return Shader::GetErrorShader();
}

Shader* Material::GetOwnShaderWithRuntime() const
{
    Shader* shader = ResolveOwnShader();
    return shader != nullptr && shader->GetRuntimeShader() != nullptr ? shader : nullptr;
}

void Material::SetShader(Shader* shader)
{
    NoteChange();
    if (shader == nullptr)
    {
        m_Shader.SetInstanceID(0);
        return;
    }
    // The reference has to change first, because BuildProperties finds its shader through it.
    m_Shader.SetInstanceID(shader->GetInstanceID());
    BuildProperties();
}

void Material::ReplaceProperties(Shadrix::PropertySheet* sheet)
{
    // A render thread may still hold the old sheet: it is released, never deleted.
    if (m_Properties != nullptr)
        m_Properties->Release();
    m_Properties = sheet;
}

void Material::ReleaseProperties() { ReplaceProperties(nullptr); }

void Material::BuildProperties()
{
    // Releasing first means that each early return below leaves no sheet, instead of one laid out
    // for the previous shader.
    ReleaseProperties();
    Shader* shader = GetShader();
    if (shader == nullptr)
        return;
    // Parsing comes before the runtime shader is asked for; if there is still none, the material
    // stays without a sheet.
    shader->EnsureParsed();
    const Shadrix::RuntimeShader* runtime = shader->GetRuntimeShader();
    if (runtime == nullptr)
        return;
    m_Properties = runtime->CreatePropertySheet();
    // Adding defaults can alter the saved values, which the checksum covers, so the count moves
    // again here.
    NoteChange();
    if (runtime->defaults != nullptr)
        m_SavedProperties.AddShaderDefaults(*runtime->defaults);
    m_SavedProperties.AssignToPropertySheet(*m_Properties);
    // This comes last because both hashes are computed from the values now in the sheet.
    UpdateHashes();
}

Shadrix::PropertySheet* Material::EnsureSheet()
{
    if (m_Properties == nullptr)
        BuildProperties();
    return m_Properties;
}

const Shadrix::PropertySheet& Material::GetPropertySheet()
{
    // One shared static instance, so the returned reference stays valid after the call even when
    // no sheet could be built.
    static const Shadrix::PropertySheet kEmptySheet;
    const Shadrix::PropertySheet* sheet = EnsureSheet();
    return sheet != nullptr ? *sheet : kEmptySheet;
}

int Material::GetPassCount() const
{
    const Shader* shader = GetShader();
    const Shadrix::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->subShaders.empty())
        return 0;
    return runtime->subShaders[static_cast<size_t>(shader->GetActiveSubShaderIndex())]->passCount;
}

int Material::GetActualRenderQueue() const
{
    // Zero is a real override; only a negative value, such as the initial -1, defers to the
    // shader's queue.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Shader* shader = GetShader();
    const Shadrix::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->renderQueue : Shadrix::kDefaultRenderQueue;
}

// Both hashes start again from 0 and stay there when the own shader, the sheet or the default pass
// context is absent. The error shader is not used here, so a material drawn with it keeps 0.
void Material::UpdateHashes()
{
    m_ShadowCasterHash = 0;
    m_StateKeyHash = 0;
    m_HashesDirty = false;
    Shader* shader = GetOwnShaderWithRuntime();
    if (shader == nullptr || m_Properties == nullptr || !HasDefaultPassContext())
        return;
    ShaderPassContext& context = GetDefaultPassContext();
    Shadrix::RuntimeShader& runtime = *shader->GetRuntimeShader();
    if (Shadrix::Pass* caster = shader->GetShadowCasterPass())
        m_ShadowCasterHash =
            Shadrix::Pass::ComputeProgramValuesHash(*caster, m_ShaderKeywordSet, m_Properties, context, shader);
    // Any pass hashes the shader's state properties alike; the passes use
    // the key to find their state objects.
    for (const Shadrix::SubShader* subShader : runtime.subShaders)
        if (subShader->passCount > 0)
        {
            // The first subshader that has a pass decides: with pass counts 0, 2 and 1, it is the
            // first pass of the second.
            m_StateKeyHash =
                subShader->passes[0]->state.ComputeStateKey(runtime.stateProperties, m_Properties, context);
            break;
        }
    // The state objects are created under the key just computed, so this must follow the loop.
    runtime.CreateStateObjects(m_StateKeyHash, m_Properties, context);
}

// This only sets the flag; the hashes are recomputed at the next pass set-up, so a run of edits
// costs one update.
void Material::NotePropertyChange(int nameID)
{
    NoteChange();
    Shader* shader = GetOwnShaderWithRuntime();
    if (shader == nullptr || m_Properties == nullptr)
        return;
    if (const Shadrix::Pass* caster = shader->GetShadowCasterPass())
        if (caster->usedProperties.Contains(nameID))
        {
            m_HashesDirty = true;
            // One match is enough, so the linear search through the state properties is skipped.
            return;
        }
    const DynamicArray<int32_t>& state = shader->GetRuntimeShader()->stateProperties;
    if (std::find(state.begin(), state.end(), nameID) != state.end())
        m_HashesDirty = true;
}

const VertexChannelMap* Material::ApplyPass(Shader& shader, int subShaderIndex, int passIndex, ShaderPassContext& state,
                                            bool countCall)
{
    if (countCall && IsGfxDevice())
        GetGfxDevice().AddSetPassCall();
    // Building can replace both the sheet and the state key, so it must happen before they are
    // passed on.
    EnsureSheet();
    return shader.SetPass(subShaderIndex, passIndex, m_StateKeyHash, m_Properties, state);
}

const VertexChannelMap* Material::SetPass(int passIndex, ShaderPassContext& state, int subShaderIndex)
{
    // The guard lives until this method returns, so the pass is chosen with the merged keywords
    // and the caller's set comes back afterwards, also on the null return.
    ScopedKeywordOr keywords(state, m_ShaderKeywordSet);
    Shader* shader = GetShader();
    if (shader == nullptr)
        return nullptr;
    // A fresh build updates the hashes and clears the flag itself, so testing the flag afterwards
    // avoids doing the work twice.
    EnsureSheet();
    if (m_HashesDirty)
        UpdateHashes();
    return ApplyPass(*shader, subShaderIndex, passIndex, state, true);
}

const VertexChannelMap* Material::SetPassWithShader(int passIndex, Shader* shader, ShaderPassContext& state,
                                                    int subShaderIndex)
{
    // Handing over before the guard below is made leaves the merging to SetPass alone.
    if (shader == nullptr || IsOwnShader(shader, m_Shader))
        return SetPass(passIndex, state, subShaderIndex);
    ScopedKeywordOr keywords(state, m_ShaderKeywordSet);
    if (m_HashesDirty)
        UpdateHashes();
    // The other shader supplies the pass while this material supplies the values and state key.
    // Unlike SetPass, this path does not add to the device's set-pass count.
    return ApplyPass(*shader, subShaderIndex, passIndex, state, false);
}

const VertexChannelMap* Material::SetShadowCasterPass(int subShaderIndex, ShaderPassContext& state)
{
    Shader* shader = GetShader();
    return shader != nullptr ? ApplyShadowCaster(*shader, subShaderIndex, state) : nullptr;
}

const VertexChannelMap* Material::SetShadowCasterPassWithShader(Shader* shader, ShaderPassContext& state,
                                                                int subShaderIndex)
{
    if (shader == nullptr || IsOwnShader(shader, m_Shader))
        return SetShadowCasterPass(subShaderIndex, state);
    return ApplyShadowCaster(*shader, subShaderIndex, state);
}

const VertexChannelMap* Material::ApplyShadowCaster(Shader& shader, int subShaderIndex, ShaderPassContext& state)
{
    ScopedKeywordOr keywords(state, m_ShaderKeywordSet);
    int passIndex = 0;
    // The lookup also fills in passIndex, which Apply needs along with the pass.
    Shadrix::Pass* pass = shader.GetShadowCasterPass(subShaderIndex, passIndex);
    EnsureSheet();
    if (m_HashesDirty)
        UpdateHashes();
    if (IsGfxDevice())
        GetGfxDevice().AddSetPassCall();
    // Null tells the caller there is nothing to draw; the guard still restores the keywords.
    if (pass == nullptr)
        return nullptr;
    return Shadrix::Pass::Apply(*pass, m_StateKeyHash, m_Properties, state, &shader, passIndex);
}
