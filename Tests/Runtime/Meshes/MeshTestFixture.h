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
    // A triangle list of `triangles` triangles over three vertices: draws
    // of different meshes are told apart by their index counts.
    Mesh& MakeTriangleList(int triangles)
    {
        Mesh& mesh = Make("Drawn");
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.SetVertices(positions, 3);
        std::vector<uint16_t> indices;
        for (int t = 0; t < triangles; ++t)
            indices.insert(indices.end(), {0, 1, 2});
        mesh.SetTriangles(indices.data(), static_cast<int>(indices.size()), 0);
        return mesh;
    }
    void Track(const Object* object) { m_Made.push_back(object->GetInstanceID()); }

    std::vector<int32_t> m_Made;
};
