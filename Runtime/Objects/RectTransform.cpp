// RectTransform: the rectangle in the parent, keeping the local position at
// the pivot, reacting to moves and re-parenting, and its stored form.
#include "Runtime/Objects/RectTransform.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/RectTransformSprite.h"
#include "Runtime/Objects/TransformTransfer.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Derives a rectangle from the parent's rectangle and the anchor, position, size and pivot fields,
// caches it relative to the pivot in m_Rect, and moves the local position to the pivot. Setters
// and loading go through UpdateRectTransform, which recomputes and, when the cached rectangle
// changed, updates child RectTransforms and messages the game objects. The other direction starts
// from a transform-changed message: a plain position move is turned back into an anchored
// position. The two global function pointers are hooks that may be null.
UI::RectTransform::ReapplyDrivenPropertiesFunction g_ReapplyDrivenProperties = nullptr;

constexpr int kSpriteRendererClassID = 212;
SpriteRendererQuery g_SpriteQuery = nullptr;

void SendToGameObject(Transform& transform, const MessageDescriptor& message)
{
    if (Moxel::GameObject* gameObject = transform.GetGameObjectPtr())
    {
        MessageData empty;
        gameObject->SendMessageAny(message, empty);
    }
}

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<UI::RectTransform*>(receiver)->HandleTransformChanged(data.GetInt());
}
}  // namespace

void SetSpriteRendererQuery(SpriteRendererQuery query) { g_SpriteQuery = query; }

bool QuerySpriteOfRenderer(Moxel::Component& spriteRenderer, SpriteRectInfo& info)
{
    return g_SpriteQuery != nullptr && g_SpriteQuery(spriteRenderer, info);
}

UI::RectTransform* IsRectTransform(Object* component) { return DynamicObjectCast<UI::RectTransform>(component); }

namespace UI
{
RectTransform::RectTransform(MemLabelIdentifier label, ObjectCreationMode mode) : Transform(label, mode)
{
    SetHasChangeListeners(true);
}

void RectTransform::InitializeClass()
{
    RegisterFieldRename("RectTransform", "m_Position", "m_AnchoredPosition");
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChanged,
                                              kMessageIntParameter);
}

// m_Rect is not stored, so once the base has awoken it is recomputed from the loaded fields;
// driven values are re-applied last, on an up-to-date rectangle.
void RectTransform::AwakeFromLoad(int awakeMode)
{
    Transform::AwakeFromLoad(awakeMode);
    UpdateRectTransform();
    SendReapplyDrivenProperties();
}

void RectTransform::SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction function)
{
    g_ReapplyDrivenProperties = function;
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (g_ReapplyDrivenProperties != nullptr)
        g_ReapplyDrivenProperties(*this);
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

// Without a sprite renderer on the game object, size and pivot stay as they are. A 200 x 100 pixel
// sprite at 100 pixels per unit gives size (2, 1); with boundsMin (-1, -0.5) the pivot becomes
// (0.5, 0.5).
void RectTransform::SmartReset()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Moxel::Component* renderer =
        gameObject != nullptr ? gameObject->QueryComponentExactClassID(kSpriteRendererClassID) : nullptr;
    if (renderer == nullptr)
        return;
    SpriteRectInfo sprite;
    if (!QuerySpriteOfRenderer(*renderer, sprite))
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    // The negated comparison refuses NaN along with zero and negatives before the division.
    if (!(sprite.pixelsPerUnit > 0.0f))
    {
        LogError("RectTransform: the sprite's pixels per unit is not positive; its size was not taken.", 0,
                 GetInstanceID());
        return;
    }
    const Vector2f size(sprite.sizeInPixels.x / sprite.pixelsPerUnit, sprite.sizeInPixels.y / sprite.pixelsPerUnit);
    SetSizeDelta(size);
    if (size.x != 0.0f && size.y != 0.0f)
        SetPivot(Vector2f(-sprite.boundsMin.x / size.x, -sprite.boundsMin.y / size.y));
}

// Keeps the flag set whatever the mask says, because the class itself handles kOnTransformChanged.
void RectTransform::SupportedMessagesDidChange(uint32_t) { SetHasChangeListeners(true); }

void RectTransform::Deactivate(int operation)
{
    Transform::Deactivate(operation);
    if (operation == 1)
    {
        MessageData empty;
        SendMessageToHierarchy(kOnRectTransformRemoved, empty);
    }
    SendReapplyDrivenProperties();
}

// A value that differs only by rounding changes nothing, so that the
// rectangle is not rebuilt and its listeners are not told.
void RectTransform::StoreAndUpdate(Vector2f& field, const Vector2f& value)
{
    if (CompareApproximately2(field, value))
        return;
    field = value;
    UpdateRectTransform();
}

void RectTransform::SetAnchorMin(const Vector2f& value) { StoreAndUpdate(m_AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2f& value) { StoreAndUpdate(m_AnchorMax, value); }
void RectTransform::SetAnchoredPosition(const Vector2f& value) { StoreAndUpdate(m_AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2f& value) { StoreAndUpdate(m_SizeDelta, value); }
void RectTransform::SetPivot(const Vector2f& value) { StoreAndUpdate(m_Pivot, value); }

const Rectf& RectTransform::GetRect()
{
    // A default rectangle marks one not computed yet. The update is the silent one, so a read
    // neither refreshes children nor sends the dimensions message.
    if (m_Rect == Rectf())
        UpdateRectTransformSilently();
    return m_Rect;
}

// Anchors are fractions of the parent's rectangle, and the size delta is added to the span between
// them. With parent x -200 and width 400, anchors 0.25 and 0.75, anchored position 0, size delta
// -20 and pivot 0.5, minX is -100, x is -100 + 10 = -90 and the width is 200 - 20 = 180.
Rectf RectTransform::CalculateRectInParent()
{
    RectTransform* parent = IsRectTransform(GetParent());
    const Rectf p = parent != nullptr ? parent->GetRect() : Rectf();
    const float minX = p.x + p.width * m_AnchorMin.x;
    const float minY = p.y + p.height * m_AnchorMin.y;
    Rectf rect;
    rect.x = minX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    rect.y = minY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    rect.width = (p.x + p.width * m_AnchorMax.x) - minX + m_SizeDelta.x;
    rect.height = (p.y + p.height * m_AnchorMax.y) - minY + m_SizeDelta.y;
    return rect;
}

Vector3f RectTransform::CalculatePivotPosition(const Rectf& rect) const
{
    return Vector3f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y, GetLocalPosition().z);
}

int RectTransform::UpdateRectTransformSilently()
{
    const Rectf inParent = CalculateRectInParent();
    const Vector3f pivot = CalculatePivotPosition(inParent);
    int changed = 0;
    const Vector3f& local = GetLocalPosition();
    if (local.x != pivot.x || local.y != pivot.y)
    {
        SetLocalPositionWithoutNotification(pivot);
        AddPendingChanges(kPositionChanged);
        // The layout bit makes HandleTransformChanged ignore this message; a bare kPositionChanged
        // would be taken for an outside move and fed back into the anchored position.
        SendTransformChanged(kAwakeOrLayoutChanged | kPositionChanged);
        changed |= kLocalPositionChanged;
    }
    // Relative to the pivot, width 100 and pivot 0.5 give x -50 wherever the element stands, so a
    // pure move leaves m_Rect equal and spares the children.
    const Rectf rect{inParent.x - pivot.x, inParent.y - pivot.y, inParent.width, inParent.height};
    if (!(rect == m_Rect))
    {
        m_Rect = rect;
        changed |= kRectChanged;
    }
    return changed;
}

void RectTransform::UpdateRectTransform()
{
    if ((UpdateRectTransformSilently() & kRectChanged) == 0)
        return;
    UpdateChildRects();
    SendToGameObject(*this, kOnRectTransformDimensionsChange);
}

// Recursion stops at a child whose rectangle did not change and at one that is no RectTransform.
// Deeper objects hear the dimensions message before their ancestors.
void RectTransform::UpdateChildRects()
{
    for (int i = 0; i < GetChildrenCount(); ++i)
    {
        RectTransform* child = IsRectTransform(GetChild(i));
        if (child != nullptr && (child->UpdateRectTransformSilently() & kRectChanged) != 0)
        {
            child->UpdateChildRects();
            SendToGameObject(*child, kOnRectTransformDimensionsChange);
        }
    }
}

void RectTransform::HandleTransformChanged(int changeMask)
{
    if ((changeMask & kParentChanged) != 0)
    {
        UpdateRectTransform();
        return;
    }
    if ((changeMask & (kAwakeOrLayoutChanged | kSiblingOrderChanged | kPositionChanged)) != kPositionChanged)
        return;
    const Rectf rect = CalculateRectInParent();
    const Vector3f& local = GetLocalPosition();
    // The bracket is the pivot position the current fields give, so the difference is how far the
    // transform was moved: anchored 10, computed pivot 10 and local x 25 give 25 + 10 - 10 = 25.
    SetAnchoredPosition(Vector2f(local.x + m_AnchoredPosition.x - (rect.x + rect.width * m_Pivot.x),
                                 local.y + m_AnchoredPosition.y - (rect.y + rect.height * m_Pivot.y)));
}

void RectTransform::RecordBeforeReparent(Rectf& rect, Vector3f& worldPosition)
{
    rect = GetRect();
    worldPosition = GetPosition();
}

void RectTransform::RestoreAfterReparent(const Rectf& rect, const Vector3f& worldPosition)
{
    UpdateRectTransformSilently();
    // Width is the anchor span plus the size delta, so adding the difference restores the recorded
    // size: 100 recorded against 160 under the new parent lowers the delta by 60.
    m_SizeDelta.x += rect.width - m_Rect.width;
    m_SizeDelta.y += rect.height - m_Rect.height;
    UpdateRectTransformSilently();
    const Vector3f d = worldPosition - GetPosition();
    const Matrix4x4f w = GetParent() != nullptr ? GetParent()->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    // d is a displacement, so the matrix's translation column is left out.
    m_AnchoredPosition.x += w.Get(0, 0) * d.x + w.Get(0, 1) * d.y + w.Get(0, 2) * d.z;
    m_AnchoredPosition.y += w.Get(1, 0) * d.x + w.Get(1, 1) * d.y + w.Get(1, 2) * d.z;
    UpdateRectTransform();
}

template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_AnchorMin);
    TRANSFER(m_AnchorMax);
    TRANSFER(m_AnchoredPosition);
    TRANSFER(m_SizeDelta);
    TRANSFER(m_Pivot);
}

IMPLEMENT_OBJECT_TRANSFERS(RectTransform)
}  // namespace UI

void RegisterRectTransformClassInfo()
{
    // Transform's record is added first, but only when the registry does not hold it yet.
    if (Object::ClassIDToClassInfo(Transform::kClassID) == nullptr)
        RegisterClassInfoOf<Transform>();
    Object::RegisterClassInfo(UI::RectTransform::kClassID, Transform::kClassID, "RectTransform",
                              static_cast<int>(sizeof(UI::RectTransform)), &ProduceObjectOfClass<UI::RectTransform>,
                              false, true);
}
