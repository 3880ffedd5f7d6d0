// ShaderVariantCollection: the shader variants a game will need, listed per
// shader as keyword sets and pass light modes. Warming a collection up makes
// each listed variant current once and draws a degenerate triangle with it,
// so the driver prepares its programs before the first real frame.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Shader.h"

namespace Shadrix
{
class RuntimeShader;
}

class ShaderVariantCollection : public NamedObject
{
    DECLARE_OBJECT_CLASS(ShaderVariantCollection, NamedObject, 200, false)
public:
    struct VariantInfo
    {
        static const char* GetTypeString() { return "VariantInfo"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);

        ShaderKeywordSet keywords;
        // Light mode of the pass (Shadrix::LightMode).
        int32_t passType = 0;
    };
    struct ShaderInfo
    {
        static const char* GetTypeString() { return "ShaderInfo"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);

        std::vector<VariantInfo> variants;
    };
    using ShaderMap = std::map<PPtr<Shader>, ShaderInfo>;

    ShaderVariantCollection(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Once per collection; later calls do nothing. Quiet when the device is
    // invalid or refuses the geometry.
    void WarmUp();
    bool IsWarmedUp() const { return m_WarmedUp; }

    // The pass a variant of that light mode warms: the first pass of that
    // light mode in the first subshader within the LOD limit that has one.
    // False when none has.
    static bool FindWarmUpPass(const Shadrix::RuntimeShader& runtime, int passType, int maximumLOD, int& subShader,
                               int& pass);

    ShaderMap m_Shaders;

private:
    void DrawVariants();

    bool m_WarmedUp = false;
};
