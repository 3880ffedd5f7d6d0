// What the runtime shader model asks of the shader assets and the build
// that sit above it: shaders found by name, the per-subshader flags and the
// support check of the build, the error shader whose programs stand in for
// failed ones, and the repair queues. Without installed services every
// lookup fails, flags stay as they are, every subshader is supported and
// there is no error shader.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Shader;
struct ShaderPassContext;

namespace Shadrix
{
class RuntimeShader;
class SubShader;

// (name, shader name) pairs of a description's dependencies.
using ShaderDependencyList = std::vector<std::pair<std::string, std::string>>;

class ShaderBuildServices
{
public:
    virtual ~ShaderBuildServices() = default;
    // False when no shader has the name; `runtime` may be null for a
    // shader without a runtime shader. The list records the dependency
    // unless the shader is baked.
    virtual bool FindShader(const std::string& name, std::vector<std::string>& dependencies, bool baked,
                            RuntimeShader*& runtime) = 0;
    virtual void UpdateSubShaderInfo(SubShader& subShader) = 0;
    // `shadowPassSeen` is shared by one run over a shader's subshaders.
    virtual bool CheckSubShaderSupport(SubShader& subShader, bool& shadowPassSeen) = 0;
    // The name of the shader being built, for messages.
    virtual const char* GetCurrentShaderName() = 0;
    // Null before the error shader is loaded.
    virtual RuntimeShader* GetErrorShader() = 0;
    virtual void QueueRecheck(const Shader* shader) = 0;
    virtual void QueueReset(const Shader* shader) = 0;
};

// Null restores the neutral answers.
void SetShaderBuildServices(ShaderBuildServices* services);
ShaderBuildServices& GetShaderBuildServices();
}  // namespace Shadrix
