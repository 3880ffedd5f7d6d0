// The Shader asset: parse and build of its text, its fall-backs to the
// default runtime shader, the shader lookup of the build, and the repair
// of shaders whose programs failed at draw time; the shader system's global
// registries as start-up and shutdown reach them; and the stored form of
// the shader program text assets.
#include "Runtime/Shaders/Shader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Scripting/TextAssetTransfer.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/ShaderRenameTable.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Shaders/Shadrix/SubShaderSupport.h"
#include "Runtime/Support/StringCompare.h"

namespace
{
constexpr char kErrorShaderResource[] = "Internal-ErrorShader.shader";
constexpr char kClearShaderResource[] = "Internal-Clear.shader";

// Both pointers are caches filled by LoadBuiltin. The destructor and Shutdown clear them, so that
// a later request loads the shader again instead of returning a destroyed one.
Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
// Shared by the shaders that have no runtime shader of their own. Comparing m_Runtime with this
// pointer is how the code tells a fall-back from an own runtime, so DeleteOwnRuntime spares it and
// Shutdown frees it.
Shadrix::RuntimeShader* s_DefaultRuntime = nullptr;
Shader::BuiltinShaderLoader s_BuiltinLoader = nullptr;
// The lists hold instance IDs rather than pointers: a shader may be destroyed between being queued
// and ProcessQueuedErrors, which looks the ID up again and skips it when no shader comes back.
DynamicArray<int32_t> s_ResetList{kMemShaderId};
DynamicArray<int32_t> s_RecheckList{kMemShaderId};
// The shaders being built, innermost last: a lookup during a build may
// parse another shader first.
std::vector<Shader*> s_Building;

// Compares the registered texts without regard to case, so a LightMode of "ShadowCaster" matches
// the "SHADOWCASTER" asked for below. That is why it walks the whole map instead of looking up one
// name ID.
bool TagEquals(const Shadrix::TagMap& tags, const char* name, const char* value)
{
    for (const auto& [nameID, valueID] : tags)
    {
        const char* tagName = ShaderTagRegistry::GetName(nameID);
        const char* tagValue = ShaderTagRegistry::GetName(valueID);
        if (tagName != nullptr && tagValue != nullptr && StrICmp(tagName, name) == 0 && StrICmp(tagValue, value) == 0)
            return true;
    }
    return false;
}

// The format must hold exactly one %s, since the name is the only argument passed with it.
void PrintShaderProblem(const char* lead, const char* format, const std::string& name)
{
    PrintConsole("%s", lead);
    PrintConsole(format, name.c_str());
}

// The build's view of the shader assets.
class AssetBuildServices : public Shadrix::ShaderBuildServices
{
public:
    bool FindShader(const std::string& name, std::vector<std::string>& dependencyNames, bool baked,
                    Shadrix::RuntimeShader*& runtime) override
    {
        runtime = nullptr;
        Shader::DependencyList unrelated;
        // What the lookup finds is recorded with the innermost shader being built. Outside a build
        // there is no owner, and the record goes into a list that is dropped on return.
        Shader::DependencyList& dependencies = s_Building.empty() ? unrelated : s_Building.back()->GetDependencies();
        Shader* found = Shader::FindShaderForBuild(name, dependencies, baked);
        if (found == nullptr)
            return false;
        if (!baked && std::find(dependencyNames.begin(), dependencyNames.end(), name) == dependencyNames.end())
            dependencyNames.push_back(name);
        // True means that a shader was found, not that it has a runtime: one that is itself in the
        // middle of its build still answers null here.
        runtime = found->GetRuntimeShader();
        return true;
    }
    void UpdateSubShaderInfo(Shadrix::SubShader& subShader) override { Shadrix::UpdateSubShaderInfo(subShader); }
    bool CheckSubShaderSupport(Shadrix::SubShader& subShader, bool& shadowPassSeen) override
    {
        return Shadrix::CheckSubShaderSupport(subShader, shadowPassSeen);
    }
    const char* GetCurrentShaderName() override { return Shadrix::GetCurrentShaderName().c_str(); }
    Shadrix::RuntimeShader* GetErrorShader() override { return s_DefaultRuntime; }
    void QueueRecheck(const Shader* shader) override { Shader::QueueRecheck(shader); }
    void QueueReset(const Shader* shader) override { Shader::QueueReset(shader); }
};

AssetBuildServices s_AssetServices;

void DeleteRuntime(Shadrix::RuntimeShader* runtime) { LabelDeleteObject(runtime, kMemShaderId); }

// A failed load leaves the cache null, so the next request tries again; the same holds for
// requests made before a loader is installed.
Shader* LoadBuiltin(Shader*& cached, const char* resourceName)
{
    if (cached == nullptr && s_BuiltinLoader != nullptr)
        cached = s_BuiltinLoader(resourceName);
    return cached;
}
}  // namespace

Shader::Shader(MemLabelIdentifier label, ObjectCreationMode mode) : TextAsset(label, mode), m_Runtime(s_DefaultRuntime)
{
    // The search would call PostLoad on the default runtime shader that other shaders share, so it
    // is left out on the loading thread.
    if (mode != kCreateOnLoadingThread)
        FindShadowCasterPass();
}

Shader::~Shader()
{
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Dependencies);
    TRANSFER(m_ShaderIsBaked);
    transfer.Align();
}

// Always leaves m_Runtime null, even when it was the shared default, so the caller has to assign a
// new one where one is needed. m_ShadowCasterPass points into the runtime's passes and must be
// cleared or searched again along with this call.
void Shader::DeleteOwnRuntime()
{
    if (m_Runtime != nullptr && m_Runtime != s_DefaultRuntime)
        DeleteRuntime(m_Runtime);
    m_Runtime = nullptr;
}

void Shader::ClearShadowCaster()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::CleanupBeforeDestroy()
{
    if (m_Runtime != s_DefaultRuntime)
        DeleteOwnRuntime();
    ClearShadowCaster();
    Super::CleanupBeforeDestroy();
}

void Shader::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Parse(GetText().data(), GetText().size());
    FindShadowCasterPass();
}

void Shader::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    // A shader still on the runtime its constructor gave it is only marked here; EnsureParsed does
    // the parse when a build first looks it up. Until then it has no runtime, and GetName answers
    // with the asset name unless a name was parsed before.
    if (m_Runtime != s_DefaultRuntime)
        return;
    m_Runtime = nullptr;
    ClearShadowCaster();
    m_NeedsParse = true;
}

bool Shader::SetTextAndRefresh(const ScriptString& text)
{
    SetText(text);
    ClearShadowCaster();
    Parse(GetText().data(), GetText().size());
    FindShadowCasterPass();
    return IsSupported();
}

// Drops the old runtime, builds a new one from the text and falls back to the default runtime when
// the build gives nothing usable. The shadow-caster pass is left cleared, so callers run
// FindShadowCasterPass afterwards.
void Shader::Parse(const char* text, size_t length)
{
    DeleteOwnRuntime();
    ClearShadowCaster();
    // Objects loaded before graphics start-up are parsed on first lookup.
    m_NeedsParse = !Shadrix::ParserStateStack::IsCreated();
    if (m_NeedsParse)
        return;
    // A baked shader finds its fallbacks only in this stored list, so the list must survive.
    // Otherwise the build fills it anew, and clearing it first drops shaders that the text no
    // longer names.
    if (!m_ShaderIsBaked)
        m_Dependencies.clear();

    std::vector<std::string> dependencyNames;
    std::unique_ptr<Shadrix::ParsedShader> parsed;
    ShaderErrors errors;
    const int rendererCode = IsGfxDevice() ? static_cast<int>(GetGfxDevice().GetRenderer()) : 0;
    // If A is being built and its fallback B still needs a parse, the stack is A, B while B is
    // built, so B's lookups land in B's own list. m_NeedsParse is already false here, so a
    // reference back to this shader makes EnsureParsed return at once instead of recursing without
    // end.
    s_Building.push_back(this);
    m_Runtime = Shadrix::ParseAndBuildShader(text, length, dependencyNames, m_ShaderIsBaked, parsed, errors,
                                             rendererCode, this);
    s_Building.pop_back();

    ClearShadowCaster();
    // The build leaves the description's name in a global. It is still this shader's name after
    // nested parses only because EnsureParsed and FindShaderForBuild put the global back.
    m_ParsedName = Shadrix::GetCurrentShaderName();

    // Both subshader lists must be known to hold something before activeSubShader is used as an
    // index; with an empty list even index 0 would lie outside it.
    if (!GetDeviceCaps().hasFixedFunction && m_Runtime != nullptr && s_DefaultRuntime != nullptr &&
        !m_Runtime->subShaders.empty() && !s_DefaultRuntime->subShaders.empty())
    {
        Shadrix::SubShader& active = *m_Runtime->subShaders[static_cast<size_t>(m_Runtime->activeSubShader)];
        const Shadrix::SubShader& fallback =
            *s_DefaultRuntime->subShaders[static_cast<size_t>(s_DefaultRuntime->activeSubShader)];
        if (active.needsDefaultPass && fallback.passCount > 0)
        {
            PrintShaderProblem("WARNING: Shader ", "Unsupported: '%s' - Inserting default pass.\n", m_ParsedName);
            Shadrix::InsertDefaultPass(active, fallback.passes[0]);
        }
    }

    if (m_Runtime == nullptr)
    {
        PrintShaderProblem("WARNING: Shader ", "Unsupported: '%s' - Setting to default shader.\n", m_ParsedName);
        // While the error shader itself is first being built there is no default yet, so this may
        // leave m_Runtime null. Users of m_Runtime therefore check for null as well as for the
        // default.
        m_Runtime = s_DefaultRuntime;
    }
    else if (m_Runtime->subShaders.empty())
    {
        PrintShaderProblem("ERROR: Shader ", "%s - Has No SubShaders - Setting to default shader.\n", m_ParsedName);
        const std::string message = FormatString("No valid subshaders in '%s'.shader", m_ParsedName.c_str());
        LogError(message.c_str(), 0, GetInstanceID());
        // The empty runtime belongs to this shader and has to be freed before the shared one takes
        // its place, or it would leak.
        DeleteOwnRuntime();
        m_Runtime = s_DefaultRuntime;
    }
}

// Takes the first match in subshader order, then pass order. The kept index counts within the
// subshader that holds the pass, and which subshader that was is not recorded.
void Shader::FindShadowCasterPass()
{
    ClearShadowCaster();
    if (m_Runtime == nullptr)
        return;
    m_Runtime->PostLoad();
    for (const Shadrix::SubShader* subShader : m_Runtime->subShaders)
        for (int i = 0; i < subShader->passCount; ++i)
        {
            Shadrix::Pass* pass = subShader->passes[static_cast<size_t>(i)];
            if (TagEquals(pass->tags, "LightMode", "SHADOWCASTER"))
            {
                m_ShadowCasterPass = pass;
                m_ShadowCasterPassIndex = static_cast<uint32_t>(i);
                return;
            }
        }
}

void Shader::EnsureParsed()
{
    if (!m_NeedsParse)
        return;
    // Parse overwrites the global current name. If this runs while another shader is being built,
    // that shader would otherwise take over this one's name. Without the parser state Parse leaves
    // m_NeedsParse set, and the next call tries again.
    const std::string currentName = Shadrix::GetCurrentShaderName();
    Parse(GetText().data(), GetText().size());
    FindShadowCasterPass();
    Shadrix::SetCurrentShaderName(currentName);
}

// Parse assigns the default pointer when a build fails, so comparing pointers is enough. With no
// default loaded, a null runtime compares equal to it and also counts as unsupported.
bool Shader::IsSupported() const { return m_Runtime != s_DefaultRuntime; }

int Shader::GetActiveSubShaderIndex() const { return m_Runtime != nullptr ? m_Runtime->activeSubShader : 0; }

Shadrix::PropertySheet* Shader::CreatePropertySheet() const
{
    // Without a runtime the caller gets an empty sheet rather than null, so it can release the
    // result the same way in both cases.
    if (m_Runtime == nullptr)
        return LabelNewObject<Shadrix::PropertySheet>(kMemShaderId);
    return m_Runtime->CreatePropertySheet();
}

const VertexChannelMap* Shader::SetPass(int subShaderIndex, int passIndex, int stateKey,
                                        const Shadrix::PropertySheet* sheet, const ShaderPassContext& context)
{
    if (m_Runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= static_cast<int>(m_Runtime->subShaders.size()))
        return nullptr;
    Shadrix::SubShader& subShader = *m_Runtime->subShaders[static_cast<size_t>(subShaderIndex)];
    if (passIndex < 0 || passIndex >= subShader.passCount)
        return nullptr;
    return Shadrix::Pass::Apply(*subShader.passes[static_cast<size_t>(passIndex)], stateKey, sheet, context, this,
                                passIndex);
}

Shadrix::Pass* Shader::GetShadowCasterPass(int subShaderIndex, int& passIndex) const
{
    passIndex = 0;
    if (m_Runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= static_cast<int>(m_Runtime->subShaders.size()))
        return nullptr;
    const Shadrix::SubShader& subShader = *m_Runtime->subShaders[static_cast<size_t>(subShaderIndex)];
    if (!subShader.castsShadows)
        return nullptr;
    // An index of -1 means the subshader has no choice of its own and uses the pass found over the
    // whole shader. That pass may belong to another subshader, and passIndex then counts within
    // that one. An index at or past passCount, such as 2 with two passes, gives null.
    if (subShader.shadowCasterPassIndex == -1)
    {
        passIndex = static_cast<int>(m_ShadowCasterPassIndex);
        return m_ShadowCasterPass;
    }
    if (subShader.shadowCasterPassIndex >= subShader.passCount)
        return nullptr;
    passIndex = subShader.shadowCasterPassIndex;
    return subShader.passes[static_cast<size_t>(passIndex)];
}

int Shader::FindSubShaderWithTag(int tagNameID, int tagValueID) const
{
    if (m_Runtime == nullptr)
        return -1;
    for (size_t i = 0; i < m_Runtime->subShaders.size(); ++i)
    {
        const Shadrix::TagMap& tags = m_Runtime->subShaders[i]->tags;
        auto found = tags.find(tagNameID);
        if (found != tags.end() && found->second == tagValueID)
            return static_cast<int>(i);
    }
    return -1;
}

// The first entry of that name decides, and an empty shader name means none. Not const, because
// for a shader that is not baked the lookup may add what it finds to m_Dependencies.
Shader* Shader::GetDependency(const std::string& name)
{
    if (m_Runtime == nullptr)
        return nullptr;
    for (const auto& [dependency, shaderName] : m_Runtime->dependencies)
        if (dependency == name)
            return shaderName.empty() ? nullptr : FindShaderForBuild(shaderName, m_Dependencies, m_ShaderIsBaked);
    return nullptr;
}

bool Shader::IsBatchingDisabled(float lodFade) const
{
    if (m_Runtime == nullptr)
        return false;
    // Mode 1 turns batching off outright, mode 2 only while a LOD fade is running: with mode 2 a
    // fade of 0.5 answers true and 0 answers false. Other modes leave batching on.
    return m_Runtime->disableBatching == 1 || (m_Runtime->disableBatching == 2 && lodFade != 0.0f);
}

int Shader::GetGlobalMaximumLOD() { return Shadrix::GetGlobalMaximumLOD(); }

Shader* Shader::GetErrorShader()
{
    Shader* shader = LoadBuiltin(s_ErrorShader, kErrorShaderResource);
    // Nothing to share: either there is no runtime, or it is the default already, which is the
    // usual case after the first call.
    if (shader == nullptr || shader->m_Runtime == nullptr || shader->m_Runtime == s_DefaultRuntime)
        return shader;
    // A reloaded error shader joins the default runtime shader the other
    // shaders already point at.
    if (s_DefaultRuntime == nullptr)
        s_DefaultRuntime = shader->m_Runtime;
    else
    {
        shader->DeleteOwnRuntime();
        shader->m_Runtime = s_DefaultRuntime;
        // The cached pass pointed into the runtime just deleted, so it is searched again in the
        // shared one.
        shader->FindShadowCasterPass();
    }
    return shader;
}

Shader* Shader::GetClearShader() { return LoadBuiltin(s_ClearShader, kClearShaderResource); }

Shadrix::RuntimeShader* Shader::GetDefaultRuntimeShader() { return s_DefaultRuntime; }

Shader* Shader::FindShaderForBuild(const std::string& name, DependencyList& dependencies, bool baked)
{
    // Parsing a candidate changes the global name, and the shader being built still reads it after
    // its own build, so the name is saved here and put back below.
    const std::string currentName = Shadrix::GetCurrentShaderName();
    Shader* found = nullptr;
    if (baked)
    {
        const char* replacement = ShaderRenameTable::Lookup(name);
        for (const PPtr<Shader>& dependency : dependencies)
        {
            Shader* candidate = DynamicObjectCast<Shader>(InstanceIDToObject(dependency.GetInstanceID()));
            if (candidate == nullptr)
                continue;
            // Must come before the comparison: GetName answers with the parsed name, and a shader
            // whose parse was put off would be compared by its asset name instead.
            candidate->EnsureParsed();
            if (name == candidate->GetName() ||
                (replacement != nullptr && std::strcmp(replacement, candidate->GetName()) == 0))
            {
                found = candidate;
                break;
            }
        }
    }
    else
        found = FindShaderThroughScriptMapper(name);
    Shadrix::SetCurrentShaderName(currentName);
    if (found == nullptr)
        return nullptr;
    // Callers go on to read the runtime shader, so a parse put off earlier has to happen now. For
    // a baked lookup it was done in the loop, and this call returns at once.
    found->EnsureParsed();
    if (!baked)
    {
        // Entries are compared by instance ID, so a shader used both as a fallback and for a pass
        // is listed once.
        const bool listed = std::any_of(dependencies.begin(), dependencies.end(), [found](const PPtr<Shader>& entry) {
            return entry.GetInstanceID() == found->GetInstanceID();
        });
        if (!listed)
        {
            PPtr<Shader> entry;
            entry.SetInstanceID(found->GetInstanceID());
            dependencies.push_back(entry);
        }
    }
    return found;
}

void Shader::SetBuiltinShaderLoader(BuiltinShaderLoader loader) { s_BuiltinLoader = loader; }

void Shader::InstallBuildServices(bool install)
{
    Shadrix::SetShaderBuildServices(install ? &s_AssetServices : nullptr);
}

void Shader::QueueReset(const Shader* shader)
{
    s_ResetList.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::QueueRecheck(const Shader* shader)
{
    s_RecheckList.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::ProcessQueuedErrors()
{
    if (s_ResetList.empty() && s_RecheckList.empty())
        return;
    // Rechecks run before resets because they can add to the reset list: a shader that loses its
    // last subshader here is reset in the same call. Queueing a shader twice does no harm, since
    // the second reset finds it on the default and skips it.
    for (int32_t instanceID : s_RecheckList)
    {
        Shader* shader = DynamicObjectCast<Shader>(InstanceIDToObject(instanceID));
        if (shader == nullptr || shader->m_Runtime == nullptr || shader->m_Runtime == s_DefaultRuntime)
            continue;
        shader->m_Runtime->RemoveUnsupportedSubShaders();
        // The active, per-path and shadow-caster choices may name what was removed.
        shader->FindShadowCasterPass();
        if (shader->m_Runtime->subShaders.empty())
            s_ResetList.push_back(instanceID);
    }
    s_RecheckList.clear();
    // A reset may queue nothing further: programs run only at draw time.
    for (int32_t instanceID : s_ResetList)
    {
        Shader* shader = DynamicObjectCast<Shader>(InstanceIDToObject(instanceID));
        if (shader == nullptr || shader->m_Runtime == s_DefaultRuntime)
            continue;
        shader->DeleteOwnRuntime();
        shader->m_Runtime = s_DefaultRuntime;
        shader->ClearShadowCaster();
    }
    s_ResetList.clear();
}

void Shader::ReloadAllShaders()
{
    DynamicArray<Object*> shaders;
    Object::FindAllDerivedObjectsArray(kClassID, shaders, true);
    // Old runtimes are dropped before the first parse. A shader that looks up its fallback in the
    // second loop then gets one built anew through EnsureParsed, not one from before the reload.
    for (Object* object : shaders)
    {
        Shader& shader = static_cast<Shader&>(*object);
        if (shader.m_Runtime == s_DefaultRuntime)
            continue;
        shader.DeleteOwnRuntime();
        shader.ClearShadowCaster();
        shader.m_NeedsParse = true;
    }
    for (Object* object : shaders)
    {
        Shader& shader = static_cast<Shader&>(*object);
        // Parsing the error shader would give it a runtime apart from the default that the other
        // shaders share. Shaders that had fallen back to the default are parsed again and may now
        // get their own.
        if (&shader == s_ErrorShader)
            continue;
        shader.Parse(shader.GetText().data(), shader.GetText().size());
        shader.FindShadowCasterPass();
    }
}

void Shader::Shutdown()
{
    // The order matters: the static pointer is cleared first, then the shaders let go of the
    // runtime, and only then is it freed, so none of them is left pointing at freed memory.
    Shadrix::RuntimeShader* runtime = s_DefaultRuntime;
    s_DefaultRuntime = nullptr;
    // Shaders still alive, the error shader among them, lose the default
    // runtime shader rather than hold it freed.
    DynamicArray<Object*> shaders;
    Object::FindAllDerivedObjectsArray(kClassID, shaders, false);
    for (Object* object : shaders)
    {
        Shader& shader = static_cast<Shader&>(*object);
        if (runtime != nullptr && shader.m_Runtime == runtime)
        {
            shader.m_Runtime = nullptr;
            shader.ClearShadowCaster();
        }
    }
    if (runtime != nullptr)
        DeleteRuntime(runtime);
    s_ErrorShader = nullptr;
    s_ClearShader = nullptr;
    if (!Shadrix::GetCurrentShaderName().empty())
        Shadrix::SetCurrentShaderName(std::string());
    InstallBuildServices(false);
}

IMPLEMENT_OBJECT_TRANSFERS(Shader)
IMPLEMENT_OBJECT_TRANSFERS(CGProgram)

void InitializeShaderGlobals()
{
    ShaderKeywordRegistry::Create();
    ShaderTagRegistry::Init();
    // From here on Parse really parses; before this it only sets m_NeedsParse.
    Shadrix::ParserStateStack::Create();
    Shadrix::CreateDefaultTexEnvs();
}

void CleanupShaderGlobals()
{
    // Taken down in the reverse of the order in which they were made.
    Shadrix::DestroyDefaultTexEnvs();
    Shadrix::ParserStateStack::Destroy();
    ShaderTagRegistry::Shutdown();
    ShaderKeywordRegistry::Destroy();
}

void LoadDefaultShaders()
{
    // The services come first because building the error shader may already look up other shaders
    // through them.
    Shader::InstallBuildServices(true);
    Shader::GetErrorShader();
}

void ReleasePendingShaderDeletions() {}
