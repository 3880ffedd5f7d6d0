// Canvas: its stored settings, the parent and root canvas found along the
// hierarchy, and the ordered list of root canvases.
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/UI/CanvasGroup.h"

namespace UI
{
namespace
{
constexpr int kCanvasClassVersion = 2;
constexpr float kMinimumConsistentScaleFactor = 0.001f;

// Active canvases in the order they joined: an overlay canvas goes before
// the first one with a greater sorting order, others to the end. Those
// without a parent canvas, in this order, are the root list.
std::vector<Canvas*>& ActiveCanvases()
{
    static std::vector<Canvas*> list;
    return list;
}

void SendDimensionsChangeBelow(Canvas& canvas)
{
    if (Transform* transform = canvas.GetGameObject().QueryTransform())
    {
        MessageData empty;
        transform->SendMessageToHierarchy(kOnRectTransformDimensionsChange, empty);
    }
}

float ClampedScale(float value) { return value < Canvas::kMinimumScale ? Canvas::kMinimumScale : value; }
}  // namespace

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kCanvasClassVersion);
    TRANSFER(m_RenderMode);
    TRANSFER_WITH_FLAGS(m_Camera, kMetaScriptVisible);
    TRANSFER(m_PlaneDistance);
    TRANSFER(m_PixelPerfect);
    TRANSFER(m_ReceivesEvents);
    TRANSFER(m_OverrideSorting);
    TRANSFER(m_OverridePixelPerfect);
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_SortingLayerID, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_SortingOrder, kMetaHidden);
}

IMPLEMENT_OBJECT_TRANSFERS(Canvas)

Canvas* Canvas::FindActiveCanvasAbove(Transform* transform)
{
    for (; transform != nullptr; transform = transform->GetParent())
    {
        Moxel::GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        Canvas* canvas = gameObject->QueryComponent<Canvas>();
        if (canvas != nullptr && canvas->IsAddedToManager())
            return canvas;
    }
    return nullptr;
}

Canvas* Canvas::GetParentCanvas() const
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    return transform != nullptr ? FindActiveCanvasAbove(transform->GetParent()) : nullptr;
}

Canvas* Canvas::GetRootCanvas()
{
    Canvas* canvas = this;
    while (Canvas* parent = canvas->GetParentCanvas())
        canvas = parent;
    return canvas;
}

Camera* Canvas::GetCamera()
{
    return DynamicObjectCast<Camera>(Object::IDToPointer(GetRootCanvas()->m_Camera.GetInstanceID()));
}

void Canvas::SetCamera(Camera* camera) { m_Camera.SetInstanceID(camera != nullptr ? camera->GetInstanceID() : 0); }

int Canvas::GetRenderMode() const
{
    Canvas* root = const_cast<Canvas*>(this)->GetRootCanvas();
    if (root->m_RenderMode == kScreenSpaceCamera && root->GetCamera() == nullptr)
        return kScreenSpaceOverlay;
    return root->m_RenderMode;
}

float Canvas::GetScaleFactor() { return GetRootCanvas()->m_ScaleFactor; }

void Canvas::SetScaleFactor(float value)
{
    Canvas* root = GetRootCanvas();
    value = ClampedScale(value);
    if (std::isnan(value) || value == root->m_ScaleFactor)
        return;
    root->m_ScaleFactor = value;
    SendDimensionsChangeBelow(*root);
}

float Canvas::GetReferencePixelsPerUnit() { return GetRootCanvas()->m_ReferencePixelsPerUnit; }

void Canvas::SetReferencePixelsPerUnit(float value)
{
    Canvas* root = GetRootCanvas();
    value = ClampedScale(value);
    if (value == root->m_ReferencePixelsPerUnit)
        return;
    root->m_ReferencePixelsPerUnit = value;
    SendDimensionsChangeBelow(*root);
}

bool Canvas::GetPixelPerfect() const
{
    const Canvas* canvas = this;
    while (!canvas->m_OverridePixelPerfect)
    {
        const Canvas* parent = canvas->GetParentCanvas();
        if (parent == nullptr)
            break;
        canvas = parent;
    }
    return canvas->m_PixelPerfect;
}

int Canvas::GetRenderOrder() const
{
    const std::vector<Canvas*>& roots = ActiveCanvases();
    int order = 0;
    for (Canvas* canvas : roots)
    {
        if (canvas == this)
            return order;
        if (canvas->IsRootCanvas())
            ++order;
    }
    return order;
}

float Canvas::GetAlpha() const
{
    Transform* transform = GetGameObject().QueryTransform();
    const Canvas* parent = GetParentCanvas();
    if (parent == nullptr)
        return ComputeGroupAlpha(transform, nullptr, 1.0f);
    return ComputeGroupAlpha(transform, parent->GetGameObject().QueryTransform(), parent->GetAlpha());
}

void Canvas::AddToManager()
{
    std::vector<Canvas*>& roots = ActiveCanvases();
    auto place = roots.end();
    if (GetRenderMode() == kScreenSpaceOverlay)
        place = std::find_if(roots.begin(), roots.end(),
                             [this](const Canvas* other) { return other->m_SortingOrder > m_SortingOrder; });
    roots.insert(place, this);
}

void Canvas::RemoveFromManager()
{
    std::vector<Canvas*>& roots = ActiveCanvases();
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_ScaleFactor < kMinimumConsistentScaleFactor)
        m_ScaleFactor = kMinimumConsistentScaleFactor;
}
}  // namespace UI
