// The binding fixture of script tests on native assets: the asset classes
// registered, and the native objects a test makes or keeps destroyed with it.
#pragma once

#include <cstdint>
#include <vector>

#include "AssetClassesForTests.h"
#include "BindingTestFixture.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"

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

    // The object of that instance ID (made by script code, say) goes with the test.
    void Keep(int32_t instanceID) { m_Natives.push_back(instanceID); }

private:
    std::vector<int32_t> m_Natives;
};
