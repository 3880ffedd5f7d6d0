// The binding fixture of script tests on native assets: the asset classes
// registered, and the native objects a test makes or keeps destroyed with it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AssetClassesForTests.h"
#include "BindingTestFixture.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Runtime/Shaders/ScopedScriptMapper.h"

class AssetScriptTest : public BindingTest
{
protected:
    AssetScriptTest() { RegisterAssetClassesForTests(); }
    ~AssetScriptTest() override
    {
        for (int32_t id : m_Natives)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
    }

    // A new native object of the class under that name.
    template <class T>
    T& Produce(const char* name)
    {
        T* made = ProduceObject<T>();
        made->SetName(name);
        Keep(made->GetInstanceID());
        return *made;
    }

    // A shader named in the test's script mapper under its name, as the
    // builder names every shader it writes.
    ::Shader& ProduceNamedShader(const char* name)
    {
        ::Shader& shader = Produce<::Shader>(name);
        if (m_ScriptMapper == nullptr)
            m_ScriptMapper = std::make_unique<ScopedScriptMapper>();
        m_ScriptMapper->Name(shader, name);
        return shader;
    }

    // The object of that instance ID (made by script code, say) goes with the test.
    void Keep(int32_t instanceID) { m_Natives.push_back(instanceID); }

private:
    std::vector<int32_t> m_Natives;
    std::unique_ptr<ScopedScriptMapper> m_ScriptMapper;
};
