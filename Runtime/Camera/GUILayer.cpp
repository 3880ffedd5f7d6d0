// Drawing the registered screen elements for a camera and finding the one
// under a point.
#include "Runtime/Camera/GUILayer.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUIElementRegistry.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

IMPLEMENT_OBJECT_TRANSFERS(GUILayer)

namespace
{
// Elements on this layer are drawn but never hit.
constexpr uint32_t kLayerIgnoringHits = 2;

// Masking with 31 keeps the shift within the 32 bits of the result.
uint32_t LayerBit(const GUIElement& element) { return 1u << (element.GetGameObject().GetLayer() & 31u); }

Camera* CameraOf(const GUILayer& layer)
{
    Moxel::GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}
}  // namespace

// The registry is a function-local static that is not tied to the class's lifetime, so its
// contents are emptied explicitly at both ends.
void GUILayer::InitializeClass() { GetGUIElementRegistry().Clear(); }

void GUILayer::CleanupClass() { GetGUIElementRegistry().Clear(); }

void GUILayer::RenderGUILayer()
{
    GUIElementRegistry& registry = GetGUIElementRegistry();
    // Comes before the early return, so queued records are applied even on a layer without a
    // camera, and before GetElementIDs, whose span a flush could make stale.
    registry.Flush();
    Camera* camera = CameraOf(*this);
    if (registry.IsEmpty() || camera == nullptr)
        return;
    DynamicArray<GUIElement*> elements(kMemTempAllocId);
    elements.reserve(registry.GetElementIDs().size());
    for (int32_t instanceID : registry.GetElementIDs())
        if (GUIElement* element = ResolveGUIElement(instanceID))
            elements.push_back(element);
    // Larger z is drawn later and so on top. The stable sort leaves elements of equal z in the
    // registry's ascending ID order, which keeps them from swapping between renders.
    std::stable_sort(elements.begin(), elements.end(), [](const GUIElement* a, const GUIElement* b) {
        return GUIElementDepth(*a) < GUIElementDepth(*b);
    });
    const uint32_t cullingMask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetCameraRect(true);
    GfxDevice& device = GetGfxDevice();
    // Wireframe is turned off while the elements draw, and the earlier state is put back after the
    // loop for whatever draws next.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    for (GUIElement* element : elements)
        if ((cullingMask & LayerBit(*element)) != 0)
            element->RenderGUIElement(cameraRect);
    device.SetWireframe(wireframe);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition) const
{
    Camera* camera = CameraOf(*this);
    if (camera == nullptr)
        return nullptr;
    const Vector3f viewport =
        camera->ScreenToViewportPoint(Vector3f(screenPosition.x, screenPosition.y, camera->GetNear()));
    // Written as a negated test so that NaN coordinates, which fail each comparison, are rejected
    // too. 0 is inside and 1 is outside.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf cameraRect = camera->GetCameraRect(true);
    const RenderWindowRect& window = GetRenderManager().GetWindowRect();
    // The viewport fraction is scaled by the window size to get the point to test: 0.25 across a
    // window 800 wide gives 200.
    const Vector2f point(window.width * viewport.x, window.height * viewport.y);
    const uint32_t mask = camera->GetCullingMask() & ~(1u << kLayerIgnoringHits);
    GUIElement* topmost = nullptr;
    // Starting at minus infinity lets an element with any finite z win, negative ones included.
    float topmostDepth = -std::numeric_limits<float>::infinity();
    for (int32_t instanceID : GetGUIElementRegistry().GetElementIDs())
    {
        GUIElement* element = ResolveGUIElement(instanceID);
        if (element == nullptr || (mask & LayerBit(*element)) == 0 || !element->HitTest(point, cameraRect))
            continue;
        const float depth = GUIElementDepth(*element);
        if (depth > topmostDepth)
        {
            topmostDepth = depth;
            topmost = element;
        }
    }
    return topmost;
}

// A disabled layer is skipped whole, so it does not flush the registry's queue either; the records
// wait for the next layer that renders.
void RenderCameraGUILayer(Camera& camera)
{
    GUILayer* layer = camera.GetGameObject().QueryComponent<GUILayer>();
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}
