// A texture's list of the environments that bind it.
#include "Runtime/GfxDevice/ShaderProperties/TexEnvSource.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"

TexEnvSource::~TexEnvSource() { DetachAllUsers(); }

// Each DetachTexture call has to take its environment off m_Users, or the loop would not end;
// working from the back leaves the other users where they are.
void TexEnvSource::DetachAllUsers()
{
    // Environments that outlive the texture keep its ID but forget the object.
    while (!m_Users.empty())
        m_Users.back()->DetachTexture();
}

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
    Shadrix::TexEnv* last = m_Users.back();
    // With users A, B, C and index 0, C lands in slot 0 and takes userIndex 0. When the leaving
    // environment is itself the last, these writes touch only it, so its own reset has to come
    // after them.
    m_Users[index] = last;
    last->userIndex = index;
    m_Users.pop_back();
    environment.texture = nullptr;
    environment.userIndex = 0;
}

void TexEnvSource::SetMipBias(float bias)
{
    mipBias = bias;
    // A user must not join or leave m_Users while this loop walks it.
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
