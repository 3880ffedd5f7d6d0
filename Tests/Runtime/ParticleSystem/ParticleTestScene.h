// The particle tests' scene: game objects with transforms (a particle
// system, with or without its renderer), a device whose dynamic vertex
// buffer keeps every drawn chunk's vertices, and a current camera at the
// origin looking along +z.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleVertexWriters.h"
#include "Runtime/Serialize/TypeConversions.h"

// Keeps each drawn chunk's quads, and each mesh-particle chunk's bytes and
// indices; refuses chunks while `refuse` is set.
class ParticleRecordingVBO : public DynamicVBO
{
public:
    // One entry per drawn chunk on the vertex-only path. The vertices are copied out, because the
    // next acquire reuses the scratch memory.
    struct Draw
    {
        std::vector<ParticleVertex> vertices;
        GfxPrimitiveType topology;
    };
    // The bytes are left untyped since the stride varies between chunks: vertex i starts at byte i
    // * stride, and the array holds stride * vertexCount bytes.
    struct MeshDraw
    {
        uint32_t stride;
        uint32_t vertexCount;
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> indices;
    };

    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                      void** outVertices, void** outIndices) override
    {
        // Counted before the refusal, so a test can tell that a refused chunk was still asked for.
        ++acquireCount;
        if (refuse)
            return false;
        // The draw call receives neither topology nor stride, so both are held from the acquire
        // until then.
        m_Topology = topology;
        m_Stride = stride;
        *outIndices = nullptr;
        // A chunk counts as plain quads when it has the particle vertex's stride and asks for no
        // indices. With indices it takes the raw path, even if the stride happens to match.
        if (stride == sizeof(ParticleVertex) && maxIndices == 0)
        {
            // Sized for the maximum up front: the caller writes through the returned pointer,
            // which stays valid because nothing resizes this vector before the next acquire.
            m_Memory.assign(maxVertices, ParticleVertex{});
            *outVertices = m_Memory.data();
            return true;
        }
        // The stride is widened before multiplying, so the byte count is not computed in 32 bits.
        m_Bytes.assign(static_cast<size_t>(stride) * maxVertices, 0);
        m_Indices.assign(maxIndices, 0);
        *outVertices = m_Bytes.data();
        *outIndices = m_Indices.data();
        return true;
    }
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        // The committed counts may be smaller than the acquired maxima. The draw copies out just
        // this leading part.
        m_Committed = vertexCount;
        m_CommittedIndices = indexCount;
    }
    void DrawCommittedChunk(const VertexChannelMap&, VertexDeclaration*) override
    {
        // Non-empty raw buffers are the sign that the chunk came through the mesh path; no
        // separate flag is kept.
        if (!m_Bytes.empty() || !m_Indices.empty())
        {
            meshDraws.push_back(MeshDraw{
                m_Stride, m_Committed, std::vector<uint8_t>(m_Bytes.begin(), m_Bytes.begin() + m_Stride * m_Committed),
                std::vector<uint16_t>(m_Indices.begin(), m_Indices.begin() + m_CommittedIndices)});
            // Clearing both lets a following quad chunk fall through to the other branch instead
            // of being recorded as a mesh.
            m_Bytes.clear();
            m_Indices.clear();
            return;
        }
        draws.push_back(
            Draw{std::vector<ParticleVertex>(m_Memory.begin(), m_Memory.begin() + m_Committed), m_Topology});
    }

    bool refuse = false;
    int acquireCount = 0;
    std::vector<Draw> draws;
    std::vector<MeshDraw> meshDraws;

private:
    std::vector<ParticleVertex> m_Memory;
    std::vector<uint8_t> m_Bytes;
    std::vector<uint16_t> m_Indices;
    uint32_t m_Stride = 0;
    uint32_t m_Committed = 0;
    uint32_t m_CommittedIndices = 0;
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
};

class ParticleDevice : public GfxDeviceNull
{
public:
    // This override is what makes the downcast in VBO() valid.
    DynamicVBO* CreateDynamicVBO() override { return LabelNewObject<ParticleRecordingVBO>(kMemGfxDeviceId); }
};

class ParticleScene : public testing::Test
{
protected:
    // The converters are registered here and cleared in the destructor, so one test's
    // registrations do not reach the next.
    ParticleScene() : m_Device(*LabelNewObject<ParticleDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        RegisterAllConverters();
    }
    ~ParticleScene() override
    {
        // The render manager lets go of the camera first, because the loop below destroys the game
        // object it sits on.
        GetRenderManager().SetCurrentCamera(nullptr);
        // Objects are looked up again by ID rather than kept as pointers, so one that a test has
        // already destroyed comes back null and is skipped. The device is detached after this
        // loop, while nothing in the scene needs it any more.
        for (int32_t id : m_ObjectIDs)
            if (auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(id)))
                DestroyObjectWithChecks(gameObject, false);
        SetGfxDevice(nullptr);
        ClearConverters();
    }

    Moxel::GameObject* MakeGameObject(const Vector3f& position = Vector3f(0, 0, 0), Transform* parent = nullptr)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        gameObject->Reset();
        gameObject->AwakeFromLoad(4);
        auto* transform = static_cast<Transform*>(AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr));
        // The parent is attached before the position is set, and activation comes last, so the
        // object becomes active already in its place.
        if (parent != nullptr)
            SetParent(*transform, parent, false);
        transform->SetPosition(position);
        gameObject->Activate();
        // Teardown destroys the recorded roots and relies on them to take their children along, so
        // a child's ID is not listed.
        if (parent == nullptr)
            m_ObjectIDs.push_back(gameObject->GetInstanceID());
        return gameObject;
    }

    // A system that has not started (adding one plays it on awake, so it is
    // stopped again) and, unless asked for, without the renderer its reset adds.
    ParticleSystem* AddSystem(Moxel::GameObject& gameObject, bool withRenderer = false)
    {
        auto* system =
            static_cast<ParticleSystem*>(AddComponentToGameObject(gameObject, ParticleSystem::kClassID, nullptr));
        // Cleared so that a later wake, such as the one the mesh shape's tests make, does not
        // start the system again.
        system->GetConfig().playOnAwake = false;
        system->Deactivate(0);
        if (ParticleSystemRenderer* renderer = system->QueryRenderer(); renderer != nullptr && !withRenderer)
            DestroyObjectWithChecks(renderer, false);
        return system;
    }

    ParticleSystemRenderer* AddRenderer(Moxel::GameObject& gameObject)
    {
        // An existing renderer is reused, so calling this after AddSystem kept one does not add a
        // second.
        if (auto* renderer = gameObject.QueryComponent<ParticleSystemRenderer>())
            return renderer;
        return static_cast<ParticleSystemRenderer*>(
            AddComponentToGameObject(gameObject, ParticleSystemRenderer::kClassID, nullptr));
    }

    // The viewer is an ordinary root at the default position, so teardown removes it with the
    // others; m_Camera does not own it.
    void MakeCamera()
    {
        Moxel::GameObject* viewer = MakeGameObject();
        m_Camera = static_cast<Camera*>(AddComponentToGameObject(*viewer, Camera::kClassID, nullptr));
        GetRenderManager().SetCurrentCamera(m_Camera);
    }

    ParticleRecordingVBO& VBO() { return *static_cast<ParticleRecordingVBO*>(m_Device.GetDynamicVBO()); }

    // Puts n particles at the given positions straight into the live buffer.
    static void PlaceParticles(ParticleSystem& system, const std::vector<Vector3f>& positions, float size = 1.0f)
    {
        // The live arrays are overwritten from index 0, so earlier particles are replaced. A
        // failed resize leaves this helper but not the calling test, since a fatal assertion
        // returns from its own function.
        ParticleBuffer& particles = system.GetParticles();
        ASSERT_TRUE(particles.Resize(positions.size()));
        for (size_t i = 0; i < positions.size(); ++i)
        {
            particles.position[i] = positions[i];
            // Both velocities are zeroed, so a placed particle stays put until a test gives it
            // motion.
            particles.velocity[i] = particles.moduleVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = 0.0f;
            particles.size[i] = size;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            // The index as seed keeps particles different from one another yet the same from run
            // to run.
            particles.randomSeed[i] = static_cast<uint32_t>(i);
            // Equal lifetimes mean an age of zero. A test ages a particle by lowering the first
            // alone: 4.4 left of 5 is an age of 0.6.
            particles.lifetime[i] = particles.startLifetime[i] = 5.0f;
        }
    }

    ParticleDevice& m_Device;
    Camera* m_Camera = nullptr;
    std::vector<int32_t> m_ObjectIDs;
};
