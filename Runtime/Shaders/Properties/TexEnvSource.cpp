// A texture's list of the environments that bind it, and HDR decode values.
#include "Runtime/Shaders/Properties/TexEnvSource.h"

#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Shaders/Properties/PropertySheet.h"

namespace
{
enum TextureUsageMode : int
{
    kTextureUsageDefault = 0,
    kTextureUsageLightmapDoubleLDR = 1,
    kTextureUsageLightmapRGBM = 2,
};
constexpr float kDoubleLDRRange = 2.0f;
constexpr float kRGBMRange = 5.0f;
constexpr float kGammaExponent = 2.2f;
constexpr int kLinearColorSpace = 1;
}  // namespace

TexEnvSource::~TexEnvSource() { DetachAllUsers(); }

// The loop ends only because each DetachTexture call is expected to shorten m_Users.
void TexEnvSource::DetachAllUsers()
{
    // Environments that outlive the texture keep its ID but forget the object.
    while (!m_Users.empty())
        m_Users.back()->DetachTexture();
}

// The environment remembers its position in the list, so removal needs no search. It must not be
// attached to a texture already.
void TexEnvSource::AddTexEnvUser(Shadrix::TexEnv& environment)
{
    MOXEL_ASSERT(environment.texture == nullptr);
    environment.texture = this;
    environment.userIndex = static_cast<int>(m_Users.size());
    m_Users.push_back(&environment);
}

void TexEnvSource::RemoveTexEnvUser(Shadrix::TexEnv& environment, int index)
{
    MOXEL_ASSERT(index >= 0 && index < static_cast<int>(m_Users.size()) && m_Users[index] == &environment);
    // The last entry fills the gap: removing index 0 from A, B, C leaves C, B, with C's index now
    // 0. When the removed environment is itself the last, its index is written here and reset
    // below, so the resets must come after.
    Shadrix::TexEnv* last = m_Users.back();
    m_Users[index] = last;
    last->userIndex = index;
    m_Users.pop_back();
    environment.texture = nullptr;
    environment.userIndex = 0;
}

void TexEnvSource::SetMipBias(float bias)
{
    mipBias = bias;
    // Environments already bound to the texture are told of the change directly.
    for (Shadrix::TexEnv* user : m_Users)
        user->SetMipBias(bias);
}

void TexEnvSource::SetUVScale(float x, float y)
{
    uvScale[0] = x;
    uvScale[1] = y;
    for (Shadrix::TexEnv* user : m_Users)
        user->SetUVScale(x, y);
}

Vector4f GetTextureDecodeValues(int usageMode, int colorSpace, bool /*hdrAllowed*/)
{
    float range = 1.0f;
    if (usageMode == kTextureUsageLightmapDoubleLDR)
        range = kDoubleLDRRange;
    else if (usageMode == kTextureUsageLightmapRGBM)
        range = kRGBMRange;
    // The range is raised to the same power for linear space: 2 becomes about 4.59 and 5 about
    // 34.5. A range of 1 stays 1.
    if (usageMode != kTextureUsageDefault && colorSpace == kLinearColorSpace)
        range = std::pow(range, kGammaExponent);
    return Vector4f(range, 1.0f, 0.0f, 0.0f);
}
