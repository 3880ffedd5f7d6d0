// A fixture that makes named meshes and destroys every mesh it made (and
// every mesh a test hands it) when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"

class MeshTest : public testing::Test
{
protected:
    ~MeshTest() override
    {
        for (int32_t id : m_Made)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
    }

    Mesh& Make(const char* name)
    {
        Mesh* mesh = ProduceObject<Mesh>();
        mesh->SetName(name);
        Track(mesh);
        return *mesh;
    }
    void Track(const Object* object) { m_Made.push_back(object->GetInstanceID()); }

    std::vector<int32_t> m_Made;
};
