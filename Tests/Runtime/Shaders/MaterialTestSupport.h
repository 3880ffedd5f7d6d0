// Materials on the shader tests' device: shaders made from text (the error
// shader among them, loaded on first request), materials made by code, the
// colour space switched per test, everything made destroyed after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/ScopedScriptMapper.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"

// Draws magenta in its one pass, as the built-in error shader does.
inline constexpr char kTestErrorShaderText[] =
    "Shader \"Hidden/InternalErrorShader\" { Properties { _Color (\"C\", Color) = (1, 0, 1, 1) }"
    " SubShader { Pass { Name \"MAGENTA\" Color [_Color] } } }";

// Objects made through NewShader, NewMaterial or Keep are listed by instance ID and destroyed in
// TearDown. A test that calls ProduceObject itself has to pass the result to Keep.
class MaterialTest : public ShaderDeviceTest
{
protected:
    // The base comes first, as it brings up the device. The mapper must be in place before
    // NewNamedShader is called, since that registers names in it.
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        Shader::InstallBuildServices(true);
        s_Mapper = std::make_unique<ScopedScriptMapper>();
        // Answers for the error shader alone and gives null for other names. The shader goes
        // through NewShader, so it is listed and destroyed like the rest.
        Shader::SetBuiltinShaderLoader([](const char* resourceName) -> Shader* {
            return std::string(resourceName) == "Internal-ErrorShader.shader" ? NewShader(kTestErrorShaderText)
                                                                              : nullptr;
        });
        SetActiveColorSpaceQuery(nullptr);
    }
    void TearDown() override
    {
        Material::CleanupClass();
        SetActiveColorSpaceQuery(nullptr);
        // Newest first, so a material goes before the shader it was made from. Looking up the ID
        // skips objects that a test has already destroyed. The mapper is reset only after this
        // loop.
        for (auto it = s_Made.rbegin(); it != s_Made.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        s_Made.clear();
        Shader::Shutdown();
        s_Mapper.reset();
        Shader::SetBuiltinShaderLoader(nullptr);
        ShaderDeviceTest::TearDown();
    }

    // Call it before making a material, whose sheet takes converted values. SetUp and TearDown
    // both clear the query, so the choice ends with the test.
    static void UseLinearColorSpace(bool linear)
    {
        if (linear)
            SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
        else
            SetActiveColorSpaceQuery([] { return 0; });
    }

    static Shader* NewShader(const std::string& text)
    {
        Shader* shader = ProduceObject<Shader>();
        s_Made.push_back(shader->GetInstanceID());
        ScopedShaderGlobals::SetShaderText(*shader, text);
        return shader;
    }
    // The name is needed twice: in the text for the parser, and in the mapper for lookup by name.
    static Shader* NewNamedShader(const std::string& name, const std::string& body)
    {
        Shader* shader = NewShader("Shader \"" + name + "\" { " + body + " }");
        s_Mapper->Name(*shader, name);
        return shader;
    }
    static Material* NewMaterial(Shader* shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        Keep(*material);
        return material;
    }
    static void Keep(const Object& object) { s_Made.push_back(object.GetInstanceID()); }
    static int ID(const char* name) { return GetPropertyNameIndex(name); }

    static inline std::vector<int32_t> s_Made;
    // Finds the named shaders, as the script mapper of "mainData" does.
    static inline std::unique_ptr<ScopedScriptMapper> s_Mapper;
};
