/*
 * Creates the keyword and tag registries, the parser state and the default texture environments,
 * destroys them in reverse order, and loads the error shader after installing the build services.
 */
#include "Runtime/Shaders/ShaderGlobals.h"

#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

void InitializeShaderGlobals()
{
    ShaderKeywordRegistry::Create();
    ShaderTagRegistry::Init();
    // Until this has run, Shader::Parse only marks shaders as needing a parse.
    Shadrix::ParserStateStack::Create();
    Shadrix::CreateDefaultTexEnvs();
}

void CleanupShaderGlobals()
{
    Shadrix::DestroyDefaultTexEnvs();
    Shadrix::ParserStateStack::Destroy();
    ShaderTagRegistry::Shutdown();
    ShaderKeywordRegistry::Destroy();
}

void LoadDefaultShaders()
{
    Shader::InstallBuildServices(true);
    Shader::GetErrorShader();
}

void ReleasePendingShaderDeletions() {}
