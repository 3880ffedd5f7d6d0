// The shader globals and a graphics device for a test that parses shaders
// in a program whose environment starts neither: each made when absent (the
// device a null one), released after only when made here.
#pragma once

#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"

class ScopedShaderGlobals
{
public:
    ScopedShaderGlobals() : m_OwnsGlobals(!Shadrix::ParserStateStack::IsCreated()), m_OwnsDevice(!IsGfxDevice())
    {
        if (m_OwnsDevice)
            CreateNullGfxDevice();
        if (m_OwnsGlobals)
            InitializeShaderGlobals();
    }
    ~ScopedShaderGlobals()
    {
        if (m_OwnsGlobals)
            CleanupShaderGlobals();
        if (m_OwnsDevice)
            SetGfxDevice(nullptr);
    }
    ScopedShaderGlobals(const ScopedShaderGlobals&) = delete;
    ScopedShaderGlobals& operator=(const ScopedShaderGlobals&) = delete;

    // Parses the text into the shader, as loading does.
    static void SetShaderText(Shader& shader, const std::string& text)
    {
        shader.SetTextAndRefresh(TextAsset::ScriptString(text.c_str(), text.size()));
    }

private:
    bool m_OwnsGlobals;
    bool m_OwnsDevice;
};
