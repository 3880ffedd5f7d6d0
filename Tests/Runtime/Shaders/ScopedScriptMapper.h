// A script mapper in the manager slot for one test, as the player's
// "mainData" gives it: shaders named in it are found by name by scripts
// and by the shader build. The slot's former manager comes back after.
#pragma once

#include <string>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/ScriptMapper.h"

class ScopedScriptMapper
{
public:
    ScopedScriptMapper()
        : m_Former(GetManagerFromContext(kScriptMapperManagerSlot)), m_Mapper(ProduceObject<ScriptMapper>())
    {
        SetManagerPtrInContext(kScriptMapperManagerSlot, m_Mapper);
    }
    ~ScopedScriptMapper()
    {
        SetManagerPtrInContext(kScriptMapperManagerSlot, m_Former);
        DestroySingleObject(m_Mapper);
    }
    ScopedScriptMapper(const ScopedScriptMapper&) = delete;
    ScopedScriptMapper& operator=(const ScopedScriptMapper&) = delete;

    void Name(const Shader& shader, const std::string& name) { m_Mapper->AddShader(shader, name); }

private:
    Object* m_Former;
    ScriptMapper* m_Mapper;
};
