// What a texture environment reads of the texture it binds (device ID,
// dimension, sizes, UV scale, mip bias, usage and colour space), and the
// list of environments that bind the texture, which hear of mip-bias and
// UV-scale changes. A texture owns one; its destruction detaches every
// environment still on the list.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector4.h"

namespace Shadrix
{
class TexEnv;
}  // namespace Shadrix

class TexEnvSource
{
public:
    TexEnvSource() = default;
    ~TexEnvSource();
    TexEnvSource(const TexEnvSource&) = delete;
    TexEnvSource& operator=(const TexEnvSource&) = delete;

    // Appends the environment and records its position in `userIndex`.
    void AddTexEnvUser(Shadrix::TexEnv& environment);
    // The last user moves into the hole and learns its new position.
    void RemoveTexEnvUser(Shadrix::TexEnv& environment, int index);
    int GetTexEnvUserCount() const { return static_cast<int>(m_Users.size()); }
    // Every user leaves the list; each keeps the texture ID it bound.
    void DetachAllUsers();

    // Both tell every user.
    void SetMipBias(float bias);
    void SetUVScale(float x, float y);

    int32_t textureID = 0;
    int32_t dimension = 2;
    int32_t deviceWidth = 0;
    int32_t deviceHeight = 0;
    float texelSize[2] = {1.0f, 1.0f};
    float uvScale[2] = {1.0f, 1.0f};
    float mipBias = 0.0f;
    int32_t usageMode = 0;
    int32_t colorSpace = 0;

private:
    DynamicArray<Shadrix::TexEnv*> m_Users{kMemShaderId};
};
