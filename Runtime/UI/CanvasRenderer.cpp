// CanvasRenderer: what a UI graphic hands to its canvas, the dirty bits
// through which the canvas's records follow it, and the mask materials.
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
IMPLEMENT_OBJECT_TRANSFERS(CanvasRenderer)

namespace
{
// The awake mode bit of objects made by loading a file.
constexpr int kAwakeFromLoadFile = 0x1;
// New vertices change the local bounds, and the canvas rect is computed from those bounds, so the
// three bits go together. Matrix, colour and alpha do not depend on the vertices and are left
// alone.
constexpr uint16_t kDirtyAfterVertices =
    CanvasRenderer::kDirtyVertices | CanvasRenderer::kDirtyLocalBounds | CanvasRenderer::kDirtyCanvasRect;
// The sum of 0x200 (sync even while inactive), 0x40 colour, 0x20 vertices, 0x08 material, 0x04
// local bounds and 0x01 canvas rect. Matrix, group alpha and mask role stay out because clearing
// does not change them.
constexpr uint16_t kDirtyAfterClear = 0x26D;
// Vertices and local bounds are in the renderer's own space and survive a move. The canvas rect
// does not, since it is the local bounds taken through the matrix.
constexpr uint16_t kDirtyAfterMove = CanvasRenderer::kDirtyOwnerIndex | CanvasRenderer::kDirtyGroupAlpha |
                                     CanvasRenderer::kDirtyMaskRole | CanvasRenderer::kDirtyMatrix |
                                     CanvasRenderer::kDirtyCanvasRect;
constexpr int kPlacementChanges = kPositionChanged | kRotationChanged | kScaleChanged;
// The stencil operations the mask materials write.
constexpr float kStencilReplace = 2.0f;
constexpr float kStencilZero = 1.0f;

struct StencilNames
{
    int stencil = GetPropertyNameIndex("_Stencil");
    int op = GetPropertyNameIndex("_StencilOp");
    int readMask = GetPropertyNameIndex("_StencilReadMask");
    int writeMask = GetPropertyNameIndex("_StencilWriteMask");
    int colorMask = GetPropertyNameIndex("_ColorMask");
};

// The property names are looked up on the first call and shared by every renderer afterwards, so
// no lookup runs during static initialization.
const StencilNames& Stencil()
{
    static const StencilNames names;
    return names;
}

// Only the position is tested. One NaN or infinite coordinate would otherwise spoil the box of the
// whole graphic.
bool IsFiniteVertex(const UIVertex& vertex)
{
    return std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y) && std::isfinite(vertex.position.z);
}

// Skipped vertices are left out of the box only; they still count in the record's vertex array.
// With no finite vertex the result stays the empty box, which CanvasRectOf turns into a zero rect.
MinMaxAABB BoundsOf(const std::vector<UIVertex>& vertices)
{
    MinMaxAABB box = EmptyCanvasBounds();
    for (const UIVertex& vertex : vertices)
    {
        if (IsFiniteVertex(vertex))
            ExtendCanvasBounds(box, vertex.position);
    }
    return box;
}

// The box of the eight transformed corners, as a rect; all 0 when empty.
Rectf CanvasRectOf(const MinMaxAABB& bounds, const Matrix4x4f& matrix)
{
    if (IsEmptyCanvasBounds(bounds))
        return Rectf{};
    // Depth is dropped here: a transformed box from (10, 20) to (110, 50) gives x 10, y 20, width
    // 100, height 30, whatever its z range.
    const MinMaxAABB box = TransformAABBSlow(bounds, matrix);
    return Rectf{box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
}

// Materials are held by instance ID, so one that was destroyed elsewhere shows up as null here
// instead of as a dangling pointer. Callers test for null.
Material* MaterialOf(int32_t instanceID) { return DynamicObjectCast<Material>(Object::IDToPointer(instanceID)); }

// The caller's ID is zeroed even when the material is already gone, so calling this twice does no
// harm.
void DestroyMaterial(int32_t& instanceID)
{
    if (Material* material = MaterialOf(instanceID))
        DestroyObjectWithChecks(material, false);
    instanceID = 0;
}
}  // namespace

CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::InitializeClass()
{
    // The unary plus turns the captureless lambda into a plain function pointer. The message's
    // integer is the mask of transform changes that HandleTransformChanged tests bit by bit.
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnTransformChanged,
        +[](Object* receiver, int, MessageData& data) {
            static_cast<CanvasRenderer*>(receiver)->HandleTransformChanged(data.GetInt());
        },
        kOnTransformChanged.parameterType);
    // A changed group affects nothing but the alpha multiplied down to this renderer, so geometry
    // and material are not synced again.
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnCanvasGroupChanged,
        +[](Object* receiver, int, MessageData&) {
            static_cast<CanvasRenderer*>(receiver)->MarkDirty(kDirtyGroupAlpha);
        },
        kOnCanvasGroupChanged.parameterType);
}

Canvas* CanvasRenderer::GetCanvas() const { return DynamicObjectCast<Canvas>(Object::IDToPointer(m_CanvasID)); }

void CanvasRenderer::SetCanvas(Canvas* canvas) { m_CanvasID = canvas != nullptr ? canvas->GetInstanceID() : 0; }

void CanvasRenderer::MarkDirty(uint16_t bits)
{
    // Bits accumulate until SyncElements takes them. They are stored before the manager is asked
    // for, so a change made while no manager exists is still remembered.
    m_DirtyBits |= bits;
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->MarkRendererDirty(GetCanvas(), *this);
}

void CanvasRenderer::MarkCanvasHierarchyDirty(Canvas& canvas)
{
    // The flag is set before the records are tested, so the first canvas that has records is
    // flagged too. With an empty nested canvas under a filled parent, both are flagged and the
    // climb ends at the parent.
    for (Canvas* at = &canvas; at != nullptr; at = at->GetParentCanvas())
    {
        at->GetElementList().hierarchyDirty = true;
        if (!at->GetElementList().records.empty())
            break;
    }
}

void CanvasRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    // Only an active, still unattached renderer that did not come from a file looks for its canvas
    // here. The canvas is merely flagged; attaching happens later through AttachToCanvasList.
    if (gameObject == nullptr || !gameObject->IsActive() || m_MainSlot.IsAttached() ||
        (awakeMode & kAwakeFromLoadFile) != 0)
        return;
    Canvas* canvas = Canvas::FindActiveCanvasAbove(gameObject->QueryTransform());
    SetCanvas(canvas);
    if (canvas != nullptr)
        MarkCanvasHierarchyDirty(*canvas);
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_MainSlot.IsAttached())
        m_MainSlot.list->hierarchyDirty = true;
}

void CanvasRenderer::CleanupBeforeDestroy()
{
    // The order matters. With the slots removed first, Clear finds no record to write to. Clear
    // marks the renderer dirty, which registers it with the manager again, so the unmarking has to
    // come after it or the manager would keep a pointer to a destroyed renderer.
    RemoveElementSlot(m_MainSlot);
    RemoveElementSlot(m_PopSlot);
    Clear();
    DestroyMaskMaterials();
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->UnmarkRendererDirty(GetCanvas(), *this);
    Super::CleanupBeforeDestroy();
}

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    MarkDirty(kDirtyColor);
}

void CanvasRenderer::SetMaterial(Object* material, Object* texture)
{
    const int32_t materialID = material != nullptr ? material->GetInstanceID() : 0;
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    bool changed = false;
    if (materialID != m_MaterialID)
    {
        m_MaterialID = materialID;
        // The derived materials are copies of the old material, so they are thrown away on every
        // change. New ones are made only for a mask, and only after the new ID is stored, because
        // DeriveMaskMaterials reads it.
        DestroyMaskMaterials();
        if (m_IsMask)
            DeriveMaskMaterials();
        changed = true;
    }
    // The texture goes to the records separately from the material, so changing it does not touch
    // the mask copies.
    if (textureID != m_TextureID)
    {
        m_TextureID = textureID;
        changed = true;
    }
    if (changed)
        MarkDirty(kDirtyMaterial);
}

void CanvasRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    if (isMask)
        DeriveMaskMaterials();
    else
        DestroyMaskMaterials();
    // A mask needs a pop record besides its main one, so the list has to be rebuilt and not just
    // synced. If the main slot is attached this flags its list; if not, it marks the moved bits,
    // which include the mask role.
    HandleTransformChanged(kSiblingOrderChanged);
    MarkDirty(kDirtyMaterial);
}

void CanvasRenderer::SetVertices(const UIVertex* vertices, int count)
{
    if (vertices == nullptr || count < 0)
        count = 0;
    // Rounds down to whole quads: 10 vertices give 10 - 10 % 4 = 8. Null or negative input has
    // become 0 by now, so it never triggers the warning.
    const int whole = count - count % kCanvasVerticesPerQuad;
    if (whole != count && !m_WarnedPartialQuad)
    {
        m_WarnedPartialQuad = true;
        LogWarning(FormatString("CanvasRenderer '%s' was given %d vertices; UI vertices come in quads of 4, so only "
                                "the first %d are kept.",
                                GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : "", count, whole)
                       .c_str(),
                   0, GetInstanceID());
    }
    m_Vertices.assign(vertices, vertices + whole);
    // The assignment may have moved the array, and attached records point straight into it, so
    // they are redirected before anything else can read them.
    RefreshRecordVertices();
    MarkDirty(kDirtyAfterVertices);
}

void CanvasRenderer::Clear()
{
    // Swapping with a temporary releases the memory, whereas clear() would keep the capacity. The
    // records still hold the old address until the refresh on the next line.
    std::vector<UIVertex>().swap(m_Vertices);
    RefreshRecordVertices();
    m_Color = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    if (m_MaterialID != 0)
    {
        m_MaterialID = 0;
        DestroyMaskMaterials();
    }
    m_TextureID = 0;
    MarkDirty(kDirtyAfterClear);
}

void CanvasRenderer::RefreshRecordVertices()
{
    // An empty array is given to the records as null, the same convention SyncElements follows.
    const UIVertex* data = m_Vertices.empty() ? nullptr : m_Vertices.data();
    for (ElementSlot* slot : {&m_MainSlot, &m_PopSlot})
    {
        if (!slot->IsAttached())
            continue;
        CanvasElementRecord& record = slot->Record();
        record.vertices = data;
        record.vertexCount = static_cast<int32_t>(m_Vertices.size());
        // Batches built from the old pointer or count are out of date, so the list is flagged
        // along with the record.
        slot->list->batchesDirty = true;
    }
}

// Expects both mask IDs to be 0 on entry, since it overwrites them without destroying what they
// name; callers run DestroyMaskMaterials first or come from the non-mask state. Without a source
// material the IDs stay 0.
void CanvasRenderer::DeriveMaskMaterials()
{
    Material* source = MaterialOf(m_MaterialID);
    if (source == nullptr)
        return;
    const StencilNames& names = Stencil();
    const bool hasStencil = source->HasProperty(names.stencil);
    const float stencilValue = hasStencil ? source->GetFloat(names.stencil) : 0.0f;
    const int s = static_cast<int>(stencilValue);
    // Each nesting level adds one stencil bit above those in use. A source value of 0 gives
    // reference 1 and write mask 1; a value of 1 gives reference 1 | 2 = 3 and write mask 2; a
    // value of 3 gives reference 7 and write mask 4. This holds for values whose low bits are all
    // set.
    const auto reference = static_cast<float>(s | (s + 1));
    const auto writeMask = static_cast<float>(s + 1);

    Material* mask = Material::CreateMaterialCopy(*source, Material::kProcessWideHideFlags);
    if (source->HasProperty(names.op))
        mask->SetFloat(names.op, kStencilReplace);
    // Reading through the source's own value compares only the enclosing masks' bits, so a nested
    // mask is confined to its parents while it writes its new bit.
    if (hasStencil && source->HasProperty(names.readMask))
        mask->SetFloat(names.readMask, stencilValue);
    if (hasStencil && source->HasProperty(names.writeMask))
        mask->SetFloat(names.writeMask, writeMask);
    if (hasStencil)
        mask->SetFloat(names.stencil, reference);

    // The pop copy zeroes the bit that the mask wrote. The write mask keeps the enclosing levels'
    // bits intact, and a colour mask of 0 leaves the picture untouched. It reads with the full
    // reference, so for a source value of 1 it compares bits 3 and clears only bit 2.
    Material* pop = Material::CreateMaterialCopy(*source, Material::kProcessWideHideFlags);
    pop->SetFloat(names.op, kStencilZero);
    pop->SetFloat(names.colorMask, 0.0f);
    if (hasStencil && source->HasProperty(names.readMask))
        pop->SetFloat(names.readMask, reference);
    if (hasStencil && source->HasProperty(names.writeMask))
        pop->SetFloat(names.writeMask, writeMask);
    if (hasStencil)
        pop->SetFloat(names.stencil, reference);

    m_MaskMaterialID = mask->GetInstanceID();
    m_MaskPopMaterialID = pop->GetInstanceID();
}

void CanvasRenderer::DestroyMaskMaterials()
{
    DestroyMaterial(m_MaskMaterialID);
    DestroyMaterial(m_MaskPopMaterialID);
}

void CanvasRenderer::HandleTransformChanged(int mask)
{
    if ((mask & kParentChanged) != 0)
    {
        CanvasManager* manager = GetCanvasManagerPtr();
        // Has to run before SetCanvas: pending renderers are kept per canvas, and GetCanvas still
        // answers with the old one here.
        if (manager != nullptr)
            manager->UnmarkRendererDirty(GetCanvas(), *this);
        Moxel::GameObject* gameObject = GetGameObjectPtr();
        Canvas* canvas = Canvas::FindActiveCanvasAbove(gameObject != nullptr ? gameObject->QueryTransform() : nullptr);
        SetCanvas(canvas);
        if (canvas != nullptr)
        {
            canvas->GetElementList().hierarchyDirty = true;
            // The slot may still sit in the former canvas's list, which also has to be rebuilt to
            // let go of the renderer.
            if (m_MainSlot.IsAttached() && m_MainSlot.list != &canvas->GetElementList())
                m_MainSlot.list->hierarchyDirty = true;
            MarkCanvasHierarchyDirty(*canvas);
        }
        else if (m_MainSlot.IsAttached())
        {
            m_MainSlot.list->hierarchyDirty = true;
        }
    }
    if ((mask & kSiblingOrderChanged) != 0 && m_MainSlot.IsAttached())
        m_MainSlot.list->hierarchyDirty = true;
    if ((mask & kPlacementChanges) != 0)
    {
        Canvas* canvas = GetCanvas();
        // Pixel snapping depends on where the element sits, so a move can change the adjusted
        // rectangle though its size is the same. The dimensions message lets the object's
        // components respond.
        if (canvas != nullptr && canvas->GetRenderMode() != Canvas::kWorldSpace && canvas->GetPixelPerfect())
        {
            MessageData empty;
            GetGameObject().SendMessageAny(kOnRectTransformDimensionsChange, empty);
        }
    }
    // A list already flagged for rebuilding needs no marking here, because AttachToCanvasList
    // marks all record data when the renderer is attached again.
    if (!m_MainSlot.IsAttached() || !m_MainSlot.list->hierarchyDirty)
        MarkDirty(kDirtyAfterMove);
}

Canvas* CanvasRenderer::AttachToCanvasList(Canvas& canvas, int which)
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Canvas* own = Canvas::FindActiveCanvasAbove(gameObject != nullptr ? gameObject->QueryTransform() : nullptr);
    SetCanvas(own);
    // The nearest active canvas may be a nested one or none at all. Nothing is attached then, and
    // the returned canvas tells the caller whose renderer this is.
    if (own == &canvas)
    {
        AddElementSlot((which & kAttachPopSlot) != 0 ? m_PopSlot : m_MainSlot, canvas.GetElementList());
        MarkDirty(kDirtyAllRecordData);
    }
    return own;
}

void CanvasRenderer::SyncElements()
{
    // Leaving early keeps the bits, so changes made while detached or inactive are applied by a
    // later sync.
    if (m_DirtyBits == 0 || (!m_MainSlot.IsAttached() && !m_PopSlot.IsAttached()))
        return;
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if ((gameObject == nullptr || !gameObject->IsActive()) && (m_DirtyBits & kDirtyEvenInactive) == 0)
        return;
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const uint16_t bits = m_DirtyBits;
    m_DirtyBits = 0;

    for (ElementSlot* slot : {&m_MainSlot, &m_PopSlot})
    {
        if (!slot->IsAttached())
            continue;
        const bool isPop = slot == &m_PopSlot;
        CanvasElementList& list = *slot->list;
        CanvasElementRecord& record = slot->Record();
        list.batchesDirty = true;
        // A pop record names its mask's main record as owner, or -1 when the main slot is not
        // attached.
        if ((bits & kDirtyOwnerIndex) != 0)
            record.ownerIndex = !isPop ? slot->recordIndex : m_MainSlot.IsAttached() ? m_MainSlot.recordIndex : -1;
        if ((bits & kDirtyMatrix) != 0 && transform != nullptr)
        {
            record.matrix = list.matrix * transform->GetLocalToWorldMatrix();
            // The bottom row is forced to 0, 0, 0, 1 so that the record's matrix is affine and
            // transformed points need no division by w.
            record.matrix.Get(3, 0) = record.matrix.Get(3, 1) = record.matrix.Get(3, 2) = 0.0f;
            record.matrix.Get(3, 3) = 1.0f;
        }
        if ((bits & kDirtyVertices) != 0)
        {
            record.vertices = m_Vertices.empty() ? nullptr : m_Vertices.data();
            record.vertexCount = static_cast<int32_t>(m_Vertices.size());
        }
        if ((bits & kDirtyLocalBounds) != 0)
            record.localBounds = BoundsOf(m_Vertices);
        // Must follow the matrix and local bounds steps, since it reads both from the record.
        if ((bits & kDirtyCanvasRect) != 0)
            record.canvasRect = CanvasRectOf(record.localBounds, record.matrix);
        if ((bits & kDirtyMaskRole) != 0)
            record.maskRole = isPop ? kMaskRolePop : m_IsMask ? kMaskRoleMask : kMaskRoleNone;
        if ((bits & kDirtyColor) != 0)
            record.color = m_Color;
        if ((bits & kDirtyGroupAlpha) != 0)
        {
            Canvas* canvas = GetCanvas();
            Transform* stop = canvas != nullptr ? canvas->GetGameObject().QueryTransform() : nullptr;
            record.groupAlpha = ComputeGroupAlpha(transform, stop, 1.0f);
        }
        // Must follow the mask role step: the role stored in the record picks the pop, mask or
        // plain material.
        if ((bits & kDirtyMaterial) != 0)
        {
            record.material = record.maskRole == kMaskRolePop    ? m_MaskPopMaterialID
                              : record.maskRole == kMaskRoleMask ? m_MaskMaterialID
                                                                 : m_MaterialID;
            record.texture = m_TextureID;
        }
    }
}
}  // namespace UI
