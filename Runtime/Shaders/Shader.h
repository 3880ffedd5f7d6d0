// Shader: a shader description held as text and the runtime shader built
// from it. A shader whose text does not build, or whose subshaders cannot
// run, falls back to the default runtime shader (the error shader's); the
// shaders it was built with are kept so a baked build finds them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PPtr.h"

struct ShaderPassContext;
struct VertexChannelMap;
namespace Shadrix
{
class Pass;
class PropertySheet;
class RuntimeShader;
}  // namespace Shadrix

class Shader : public TextAsset
{
    DECLARE_OBJECT_CLASS(Shader, TextAsset, 48, false)
public:
    using DependencyList = std::vector<PPtr<Shader>>;
    // The engine's built-in resources lie above the shaders: the loader
    // installs how a built-in shader is loaded by name; without it the
    // built-in shaders are none.
    using BuiltinShaderLoader = Shader* (*)(const char* resourceName);

    Shader(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Shader() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override;
    // The description's name, whatever the asset is called; a shader
    // without a parsed name answers its asset name.
    const char* GetName() const override { return m_ParsedName.empty() ? TextAsset::GetName() : m_ParsedName.c_str(); }
    // Stores and parses the text; true when the shader runs on its own
    // runtime shader.
    bool SetTextAndRefresh(const ScriptString& text) override;

    void Parse(const char* text, size_t length);
    void FindShadowCasterPass();
    // Parses a shader whose parse was put off by a threaded load.
    void EnsureParsed();

    bool IsSupported() const;
    // 0 without a runtime shader.
    int GetActiveSubShaderIndex() const;
    // The caller owns the reference.
    Shadrix::PropertySheet* CreatePropertySheet() const;
    // None without a runtime shader or for a pass that draws nothing.
    const VertexChannelMap* SetPass(int subShaderIndex, int passIndex, int stateKey,
                                    const Shadrix::PropertySheet* sheet, const ShaderPassContext& context);
    Shadrix::Pass* GetShadowCasterPass(int subShaderIndex, int& passIndex) const;
    // The first shadow-caster pass over all subshaders; none without one.
    Shadrix::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    // -1 when no subshader has the tag value.
    int FindSubShaderWithTag(int tagNameID, int tagValueID) const;
    Shader* GetDependency(const std::string& name);
    bool IsBatchingDisabled(float lodFade) const;

    Shadrix::RuntimeShader* GetRuntimeShader() const { return m_Runtime; }
    const DependencyList& GetDependencies() const { return m_Dependencies; }
    DependencyList& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool NeedsParse() const { return m_NeedsParse; }

    static int GetGlobalMaximumLOD();
    // Loaded on first request; none when the build lacks it.
    static Shader* GetErrorShader();
    static Shader* GetClearShader();
    // None before the error shader is loaded.
    static Shadrix::RuntimeShader* GetDefaultRuntimeShader();
    // The lookup of fallbacks, dependencies and use-pass references: among
    // the dependencies when baked, else through the script mapper.
    static Shader* FindShaderForBuild(const std::string& name, DependencyList& dependencies, bool baked);
    static void SetBuiltinShaderLoader(BuiltinShaderLoader loader);
    // The shader assets as the runtime model's build services; false
    // restores the neutral ones.
    static void InstallBuildServices(bool install);

    // Programs that failed at draw time: the shader is rechecked or reset
    // by the next ProcessQueuedErrors.
    static void QueueReset(const Shader* shader);
    static void QueueRecheck(const Shader* shader);
    static void ProcessQueuedErrors();
    // After the device lost its resources; the error shader stays.
    static void ReloadAllShaders();
    static void Shutdown();

private:
    void DeleteOwnRuntime();
    void ClearShadowCaster();

    Shadrix::RuntimeShader* m_Runtime = nullptr;
    Shadrix::Pass* m_ShadowCasterPass = nullptr;
    uint32_t m_ShadowCasterPassIndex = 0;
    std::string m_ParsedName;
    DependencyList m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
};
