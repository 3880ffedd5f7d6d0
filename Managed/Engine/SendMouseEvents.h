// MoxelEngine.SendMouseEvents: once per frame the engine asks what lies under
// the mouse pointer through three channels (GUI elements of a camera's
// GUILayer, 3D colliders, 2D colliders) and sends the game objects found
// there the messages "OnMouseEnter", "OnMouseOver", "OnMouseExit",
// "OnMouseDown", "OnMouseDrag", "OnMouseUp" and "OnMouseUpAsButton".
#pragma once

#include <cstdint>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/GameObject.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class SendMouseEvents : public ostrac::Object
{
public:
    // What one channel found: the object and the camera it was seen through.
    struct HitInfo
    {
        ostrac::Ref<GameObject> target;
        ostrac::Ref<Camera> camera;

        // Sends the message to every script of the target that has it.
        void SendMessage(const char* name) const;
        // Same target and camera, a destroyed object counting as none.
        static bool Compare(const HitInfo& lhs, const HitInfo& rhs);
        // Target and camera both alive.
        explicit operator bool() const;
    };

    static constexpr int32_t m_HitIndexGUI = 0;
    static constexpr int32_t m_HitIndexPhysics3D = 1;
    static constexpr int32_t m_HitIndexPhysics2D = 2;
    static constexpr int32_t kChannelCount = 3;
    using HitRecords = ostrac::Array<HitInfo>;

    // The engine's per-frame entry point: mouseUsed when the immediate-mode
    // GUI took the mouse this frame (every channel then finds nothing),
    // skipRTCameras to ignore cameras drawing into a texture.
    static void DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras);
    // The press, release and hover messages of channel i for this frame's hit.
    static void SendEvents(int32_t i, const HitInfo& hit);

    // The records of one channel, for the engine's own diagnostics and tests.
    static HitInfo LastHit(int32_t i) { return Records(m_LastHit)[i]; }
    static HitInfo MouseDownHit(int32_t i) { return Records(m_MouseDownHit)[i]; }
    // Forgets every record, as at process start.
    static void Reset();

    // One slot per channel; they live as long as the script runtime.
    static inline HitRecords m_LastHit;
    static inline HitRecords m_MouseDownHit;
    static inline HitRecords m_CurrentHit;
    static inline ostrac::Array<ostrac::Ref<Camera>> m_Cameras;

private:
    // The records, made empty on first use.
    static HitRecords& Records(HitRecords& records);
    static void FindHits(const ostrac::Ref<Camera>& camera, const Vector3& mousePosition, int32_t skipRTCameras);
};
}  // namespace MoxelEngine
