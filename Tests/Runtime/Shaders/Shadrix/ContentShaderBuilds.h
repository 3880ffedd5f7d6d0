// Test support: every ".shader" text of the content folder, and the check
// that a text builds on the current device with each pass's programs
// usable and their first variants compiled into supported programs.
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
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Tests/Support/LogCapture.h"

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

inline void ExpectShaderBuildsOnDevice(const std::string& file, const std::string& text, int rendererCode)
{
    SCOPED_TRACE(file);
    ShaderErrors errors;
    std::vector<std::string> dependencies;
    std::unique_ptr<Shadrix::ParsedShader> parsed;
    // A fallback to another content shader is not found here; nothing else may be printed.
    LogCapture log;
    Shadrix::RuntimeShader* runtime = Shadrix::ParseAndBuildShader(text.data(), text.size(), dependencies, false,
                                                                   parsed, errors, rendererCode, nullptr);
    ASSERT_NE(nullptr, runtime) << (errors.IsEmpty() ? "no subshader left" : errors.GetErrors().begin()->message);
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
    LabelDeleteObject(runtime, kMemShaderId);
}
