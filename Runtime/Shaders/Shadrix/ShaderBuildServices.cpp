// The installed build services, and the neutral ones used without them.
#include "Runtime/Shaders/Shadrix/ShaderBuildServices.h"

namespace Shadrix
{
namespace
{
// Keeps one process-wide pointer to the build services that starts at a static neutral object, so
// GetShaderBuildServices has an object to return before anything is installed.
class NeutralBuildServices : public ShaderBuildServices
{
public:
    bool FindShader(const std::string&, std::vector<std::string>&, bool, RuntimeShader*& runtime) override
    {
        // Cleared so that a failed lookup leaves the caller no stale pointer.
        runtime = nullptr;
        return false;
    }
    void UpdateSubShaderInfo(SubShader&) override {}
    bool CheckSubShaderSupport(SubShader&, bool&) override { return true; }
    const char* GetCurrentShaderName() override { return ""; }
    RuntimeShader* GetErrorShader() override { return nullptr; }
    void QueueRecheck(const Shader*) override {}
    void QueueReset(const Shader*) override {}
};

NeutralBuildServices g_Neutral;
ShaderBuildServices* g_Services = &g_Neutral;
}  // namespace

// Only the pointer is stored, without ownership: an installed object must stay alive until another
// one, or null, replaces it.
void SetShaderBuildServices(ShaderBuildServices* services) { g_Services = services != nullptr ? services : &g_Neutral; }

ShaderBuildServices& GetShaderBuildServices() { return *g_Services; }
}  // namespace Shadrix
