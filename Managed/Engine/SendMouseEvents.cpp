// The mouse messages: what each camera finds under the pointer, then per
// channel the press, release and hover messages against the last frame.
#include "Managed/Engine/SendMouseEvents.h"

#include <cmath>
#include <limits>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUILayer.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Mathf.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void SendMouseEvents::HitInfo::SendMessage(const char* name) const
{
    target->SendMessage(ostrac::String::Create(name), SendMessageOptions::DontRequireReceiver);
}

bool SendMouseEvents::HitInfo::Compare(const HitInfo& lhs, const HitInfo& rhs)
{
    return MoxelEngine::Object::CompareBaseObjects(lhs.target.Get(), rhs.target.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(lhs.camera.Get(), rhs.camera.Get());
}

SendMouseEvents::HitInfo::operator bool() const { return MoxelEngine::Object::Exists(target.Get()) && MoxelEngine::Object::Exists(camera.Get()); }

void SendMouseEvents::Reset() { s_State = State(); }

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
{
    const Vector3 mousePosition = Input::mousePosition();
    const int32_t cameraCount = Camera::allCamerasCount();
    if (!s_State.m_Cameras || s_State.m_Cameras.Length() != cameraCount)
        s_State.m_Cameras = ostrac::Array<ostrac::Ref<Camera>>::Create(cameraCount);
    Camera::GetAllCameras(s_State.m_Cameras);

    s_State.m_CurrentHit = HitRecords();
    if (mouseUsed == 0)
    {
        // A later camera overrides what an earlier one found in a channel.
        for (int32_t i = 0; i < s_State.m_Cameras.Length(); ++i)
            FindHits(s_State.m_Cameras[i], mousePosition, skipRTCameras);
    }
    // Copied: a message handler may start another pass that rewrites the records.
    const HitRecords current = s_State.m_CurrentHit;
    for (int32_t i = 0; i < kChannelCount; ++i)
        SendEvents(i, current[static_cast<size_t>(i)]);
}

void SendMouseEvents::FindHits(const ostrac::Ref<Camera>& camera, const Vector3& mousePosition, int32_t skipRTCameras)
{
    if (MoxelEngine::Object::EqualsNull(camera.Get()) || (skipRTCameras != 0 && !MoxelEngine::Object::EqualsNull(camera->targetTexture().Get())))
        return;
    if (!camera->pixelRect().Contains(mousePosition))
        return;
    HitRecords& current = s_State.m_CurrentHit;

    // GUI elements come before the event-mask test: a camera that sends no
    // events to objects still hits its GUI layer.
    if (ostrac::Ref<GUILayer> layer = camera->gameObject()->GetComponent<GUILayer>())
    {
        ostrac::Ref<GUIElement> element = layer->HitTest(mousePosition);
        current[m_HitIndexGUI] =
            MoxelEngine::Object::Exists(element.Get()) ? HitInfo{element->gameObject(), camera} : HitInfo();
    }
    if (camera->eventMask() == 0)
        return;

    const Ray ray = camera->ScreenPointToRay(mousePosition);
    const float dz = ray.direction().z;
    const float distance = Mathf::Approximately(0.0f, dz)
                               ? std::numeric_limits<float>::infinity()
                               : std::fabs((camera->farClipPlane() - camera->nearClipPlane()) / dz);
    const int32_t mask = camera->cullingMask() & camera->eventMask();
    // A camera that clears the screen hides what earlier cameras hit.
    const CameraClearFlags clearFlags = camera->clearFlags();
    const bool clearsScreen = clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor;
    auto record = [&](int32_t channel, ostrac::Ref<GameObject> hit) {
        if (hit)
            current[static_cast<size_t>(channel)] = HitInfo{std::move(hit), camera};
        else if (clearsScreen)
            current[static_cast<size_t>(channel)] = HitInfo();
    };
    record(m_HitIndexPhysics3D, camera->RaycastTry(ray, distance, mask));
    record(m_HitIndexPhysics2D, camera->RaycastTry2D(ray, distance, mask));
}

void SendMouseEvents::SendEvents(int32_t i, const HitInfo& hit)
{
    if (i < 0 || i >= kChannelCount)
        return;
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    HitInfo& pressed = s_State.m_MouseDownHit[static_cast<size_t>(i)];
    HitInfo& last = s_State.m_LastHit[static_cast<size_t>(i)];

    // Press messages go to the object pressed, not to the one under the pointer.
    if (down)
    {
        if (hit)
        {
            pressed = hit;
            pressed.SendMessage("OnMouseDown");
        }
    }
    else if (!held)
    {
        if (pressed)
        {
            const HitInfo released = pressed;
            pressed = HitInfo();
            if (HitInfo::Compare(hit, released))
                released.SendMessage("OnMouseUpAsButton");
            released.SendMessage("OnMouseUp");
        }
    }
    else if (pressed)
    {
        pressed.SendMessage("OnMouseDrag");
    }

    if (HitInfo::Compare(hit, last))
    {
        if (hit)
            hit.SendMessage("OnMouseOver");
    }
    else
    {
        if (last)
            last.SendMessage("OnMouseExit");
        if (hit)
        {
            hit.SendMessage("OnMouseEnter");
            hit.SendMessage("OnMouseOver");
        }
    }
    last = hit;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::SendMouseEvents, ostrac::Object, "SendMouseEvents")
{
    OSTRAC_METHOD(DoSendMouseEvents);
}
