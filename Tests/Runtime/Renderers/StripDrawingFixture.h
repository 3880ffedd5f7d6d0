// The line and trail renderer tests' scene: a device whose dynamic vertex
// buffer records what is drawn, a current camera at the origin looking
// along +z, game objects with transforms, and the channels of a pass that
// reads position, colour and one UV.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Tests/Runtime/GfxDevice/RecordingDynamicVBO.h"

// Builds and tears down a drawing scene on the null device, whose dynamic vertex buffer is
// replaced by a recording one. The constructor installs the device first, then makes the viewer
// with its camera, the drawn object and the channel map, and registers the converters that stored
// fields are read through. Tests draw with m_Channels and look at the result through VBO(), whose
// cast holds because the device creates no other kind of buffer. The destructor clears the current
// camera before it destroys the viewer that carries it.
class StripDevice : public GfxDeviceNull
{
public:
    DynamicVBO* CreateDynamicVBO() override { return LabelNewObject<RecordingVBO>(kMemGfxDeviceId); }
};

class StripDrawingTest : public testing::Test
{
protected:
    StripDrawingTest() : m_Device(*LabelNewObject<StripDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        Transform* viewerTransform = nullptr;
        m_Viewer = MakeGameObject(viewerTransform);
        m_Camera = static_cast<Camera*>(AddComponentToGameObject(*m_Viewer, Camera::kClassID, nullptr));
        GetRenderManager().SetCurrentCamera(m_Camera);
        m_Object = MakeGameObject(m_Transform);
        m_Channels.Bind(kShaderChannelVertex, 0);
        m_Channels.Bind(kShaderChannelColor, 1);
        m_Channels.Bind(kShaderChannelTexCoord0, 2);
        RegisterAllConverters();
    }
    ~StripDrawingTest() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        // Looks the object up by ID instead of trusting m_Object, so a test that has already
        // destroyed it does not make this destroy it a second time.
        if (Object::IDToPointer(m_ObjectID) != nullptr)
            DestroyObjectWithChecks(m_Object, false);
        DestroyObjectWithChecks(m_Viewer, false);
        SetGfxDevice(nullptr);
        ClearConverters();
    }

    Moxel::GameObject* MakeGameObject(Transform*& transform)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        gameObject->Reset();
        gameObject->AwakeFromLoad(4);
        transform = static_cast<Transform*>(AddComponentToGameObject(*gameObject, Transform::kClassID, nullptr));
        gameObject->Activate();
        // Overwritten by each call, so after the constructor it holds the ID of m_Object, which is
        // made second. The destructor relies on that order.
        m_ObjectID = gameObject->GetInstanceID();
        return gameObject;
    }

    RecordingVBO& VBO() { return *static_cast<RecordingVBO*>(m_Device.GetDynamicVBO()); }

    StripDevice& m_Device;
    Moxel::GameObject* m_Viewer = nullptr;
    Camera* m_Camera = nullptr;
    Moxel::GameObject* m_Object = nullptr;
    int32_t m_ObjectID = 0;
    Transform* m_Transform = nullptr;
    VertexChannelMap m_Channels;
};
