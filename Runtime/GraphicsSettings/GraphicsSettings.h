// GraphicsSettings: the global manager (slot 6) that names the shaders of
// the two deferred render paths, the shaders always part of a build, and
// the shader-variant collections to compile ahead of time.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

// The shader classes belong to the shaders area; references only need their stored names.
class Shader;
class ShaderVariantCollection;
template <>
inline const char* PPtr<Shader>::GetTypeString()
{
    return "PPtr<Shader>";
}
template <>
inline const char* PPtr<ShaderVariantCollection>::GetTypeString()
{
    return "PPtr<ShaderVariantCollection>";
}

// The shader of one custom render path; the mode is stored and never acted on.
struct BuiltinShaderSettings
{
    static constexpr int32_t kDefaultMode = 1;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Shader> m_Shader;
    int32_t m_Mode = kDefaultMode;
};

class GraphicsSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager, 30, false)
public:
    using ShaderList = std::vector<PPtr<Shader>, stl_allocator<PPtr<Shader>, kMemManagerId>>;
    using VariantCollectionList =
        std::vector<PPtr<ShaderVariantCollection>, stl_allocator<PPtr<ShaderVariantCollection>, kMemManagerId>>;

    GraphicsSettings(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // Both modes back to 1; shaders and lists stay.
    void SmartReset() override;
    // Parses each always-included shader now rather than on first use;
    // once the graphics settings are loaded. Defined with the shader assets.
    void PrepareAlwaysIncludedShaders();
    // Warms up each preloaded variant collection; at graphics start-up,
    // once the graphics settings are loaded. Defined with the shader assets.
    void WarmUpPreloadedShaders();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_LegacyDeferred;
    ShaderList m_AlwaysIncludedShaders;
    VariantCollectionList m_PreloadedShaders;
};

// The manager in global-manager slot 6; null before the global managers are loaded.
GraphicsSettings* GetGraphicsSettings();
