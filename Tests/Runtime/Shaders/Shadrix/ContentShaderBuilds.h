// Test support: shader texts built on the current device, every ".shader"
// text of the content folder, and the check that a text builds with each
// pass's programs usable and their first variants compiled into supported
// programs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Support/LogCapture.h"

struct RuntimeShaderDelete
{
    void operator()(Shadrix::RuntimeShader* shader) const { LabelDeleteObject(shader, kMemShaderId); }
};
using BuiltShader = std::unique_ptr<Shadrix::RuntimeShader, RuntimeShaderDelete>;

// Built and post-loaded; none when it does not build, `errors` saying why.
inline BuiltShader BuildShaderText(const std::string& text, int rendererCode, ShaderErrors& errors)
{
    std::vector<std::string> dependencies;
    std::unique_ptr<Shadrix::ParsedShader> parsed;
    BuiltShader shader(Shadrix::ParseAndBuildShader(text.data(), text.size(), dependencies, false, parsed, errors,
                                                    rendererCode, nullptr));
    if (shader != nullptr)
        shader->PostLoad();
    return shader;
}

inline std::string FirstMessage(const ShaderErrors& errors)
{
    return errors.IsEmpty() ? "no subshader left" : errors.GetErrors().begin()->message;
}

// (path within the content folder, text), in path order.
inline std::vector<std::pair<std::string, std::string>> ReadContentShaderTexts()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MOXEL_CONTENT_FOLDER))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".shader")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::filesystem::relative(entry.path(), MOXEL_CONTENT_FOLDER).string(),
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

inline std::string ReadContentShaderText(const std::string& path)
{
    for (auto& [file, text] : ReadContentShaderTexts())
        if (file == path)
            return text;
    ADD_FAILURE() << "no content shader " << path;
    return std::string();
}

// One description with a variant per level, drawn with this colour: the
// same pixel at every device level.
constexpr float kBothLevelsColor[4] = {1.0f, 1.0f, 0.0f, 1.0f};
constexpr uint32_t kBothLevelsPixel = 0xFFFF00FFu;
constexpr char kBothLevelsShader[] =
    "Shader \"Built/BothLevels\" { Properties { _Color (\"Color\", Color) = (0, 0, 0, 1) }\n"
    " SubShader { Pass { ZTest Always Cull Off\n"
    "  Program \"vp\" {\n"
    "   SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform mediump vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\" }\n"
    "   SubProgram \"gles3 \" { \"!!GLES3\n#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform mediump vec4 _Color;\nout vec4 color;\n"
    "void main() { color = _Color; }\n#endif\n\" } } } } }\n";

// A built shader's pass made current with the shader's defaults, and its
// "_Color" set when a colour is given; the channels are none when it cannot
// be made current.
class AppliedPass
{
public:
    AppliedPass(Shadrix::RuntimeShader& shader, int passIndex, const float* color = nullptr)
    {
        Shadrix::Pass& pass = *shader.subShaders.at(0)->passes[static_cast<size_t>(passIndex)];
        ShaderPassContext& context = GetDefaultPassContext();
        m_Sheet = shader.CreatePropertySheet();
        if (color != nullptr)
            m_Sheet->SetVector(GetPropertyNameIndex("_Color"), Vector4f(color[0], color[1], color[2], color[3]));
        const int key = pass.state.ComputeStateKey(shader.stateProperties, m_Sheet, context);
        shader.CreateStateObjects(key, m_Sheet, context);
        channels = Shadrix::Pass::Apply(pass, key, m_Sheet, context, nullptr, passIndex);
    }
    ~AppliedPass() { m_Sheet->Release(); }
    AppliedPass(const AppliedPass&) = delete;
    AppliedPass& operator=(const AppliedPass&) = delete;

    const VertexChannelMap* channels = nullptr;

private:
    Shadrix::PropertySheet* m_Sheet = nullptr;
};

inline void ExpectShaderBuildsOnDevice(const std::string& file, const std::string& text, int rendererCode)
{
    SCOPED_TRACE(file);
    ShaderErrors errors;
    // A fallback to another content shader is not found here; nothing else may be printed.
    LogCapture log;
    const BuiltShader runtime = BuildShaderText(text, rendererCode, errors);
    ASSERT_NE(nullptr, runtime) << FirstMessage(errors);
    EXPECT_TRUE(errors.IsEmpty()) << errors.GetErrors().begin()->message;
    for (const std::string& message : log.Texts())
        EXPECT_NE(std::string::npos, message.find("fallback shader")) << message;
    ASSERT_FALSE(runtime->subShaders.empty());
    const Shadrix::SubShader& subShader = *runtime->subShaders[0];
    for (int i = 0; i < subShader.passCount; ++i)
    {
        const Shadrix::Pass& pass = *subShader.passes[static_cast<size_t>(i)];
        EXPECT_FALSE(pass.state.unsupported) << "pass " << i;
        for (const Shadrix::Program* program : pass.state.programs)
        {
            if (program == nullptr)
                continue;
            ASSERT_TRUE(program->IsUsable()) << "pass " << i;
            const GpuProgram* compiled = program->subPrograms[0]->GetProgram();
            ASSERT_NE(nullptr, compiled) << "pass " << i;
            EXPECT_TRUE(compiled->IsSupported()) << "pass " << i;
        }
    }
}
