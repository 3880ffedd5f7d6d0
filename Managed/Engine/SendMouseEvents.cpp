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

SendMouseEvents::HitRecords& SendMouseEvents::Records(HitRecords& records)
{
    if (!records)
        records = HitRecords::Create(kChannelCount);
    return records;
}

void SendMouseEvents::Reset()
{
    m_LastHit = nullptr;
    m_MouseDownHit = nullptr;
    m_CurrentHit = nullptr;
    m_Cameras = nullptr;
}

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
{
    const Vector3 mousePosition = Input::mousePosition();
    const int32_t cameraCount = Camera::allCamerasCount();
    if (!m_Cameras || m_Cameras.Length() != cameraCount)
        m_Cameras = ostrac::Array<ostrac::Ref<Camera>>::Create(cameraCount);
    // Kept while the cameras are walked: a script may replace the array.
    const ostrac::Array<ostrac::Ref<Camera>> cameras = m_Cameras;
    Camera::GetAllCameras(cameras);

    HitRecords& current = Records(m_CurrentHit);
    for (int32_t i = 0; i < kChannelCount; ++i)
        current[i] = HitInfo();
    if (mouseUsed == 0)
    {
        // A later camera overrides what an earlier one found in a channel.
        for (int32_t i = 0; i < cameras.Length(); ++i)
            FindHits(cameras[i], mousePosition, skipRTCameras);
    }
    for (int32_t i = 0; i < kChannelCount; ++i)
    {
        // Copied: a message handler may start another pass that rewrites the records.
        const HitInfo hit = Records(m_CurrentHit)[i];
        SendEvents(i, hit);
    }
}

void SendMouseEvents::FindHits(const ostrac::Ref<Camera>& camera, const Vector3& mousePosition, int32_t skipRTCameras)
{
    if (MoxelEngine::Object::EqualsNull(camera.Get()) || (skipRTCameras != 0 && !MoxelEngine::Object::EqualsNull(camera->targetTexture().Get())))
        return;
    if (!camera->pixelRect().Contains(mousePosition))
        return;
    HitRecords& current = Records(m_CurrentHit);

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
            current[channel] = HitInfo{std::move(hit), camera};
        else if (clearsScreen)
            current[channel] = HitInfo();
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
    // Held here: the records stay alive whatever the messages' receivers do.
    const HitRecords downRecords = Records(m_MouseDownHit);
    const HitRecords lastRecords = Records(m_LastHit);
    HitInfo& pressed = downRecords[i];
    HitInfo& last = lastRecords[i];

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

MOXEL_ENGINE_STRUCT(MoxelEngine::SendMouseEvents::HitInfo, "SendMouseEvents/HitInfo") { OSTRAC_FIELDS(target, camera); }

MOXEL_ENGINE_CLASS(MoxelEngine::SendMouseEvents, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(m_LastHit).Private();
    OSTRAC_STATIC_FIELD(m_MouseDownHit).Private();
    OSTRAC_STATIC_FIELD(m_CurrentHit).Private();
    OSTRAC_STATIC_FIELD(m_Cameras).Private();
    OSTRAC_METHOD(DoSendMouseEvents);
}
