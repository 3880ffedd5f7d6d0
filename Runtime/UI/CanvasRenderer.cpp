// CanvasRenderer: what a UI graphic hands to its canvas, and its depth
// among the canvas's renderers.
#include "Runtime/UI/CanvasRenderer.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
IMPLEMENT_OBJECT_TRANSFERS(CanvasRenderer)

namespace
{
// Counts the renderers of active game objects met before `target`, depth
// first from `transform`; true once it is found.
bool CountRenderersBefore(Transform& transform, const CanvasRenderer& target, int& count)
{
    Moxel::GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    if (CanvasRenderer* renderer = gameObject->QueryComponent<CanvasRenderer>())
    {
        if (renderer == &target)
            return true;
        ++count;
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (CountRenderersBefore(*transform.GetChild(i), target, count))
            return true;
    }
    return false;
}
}  // namespace

void CanvasRenderer::SetMaterial(Object* material, Object* texture)
{
    m_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    m_TextureID = texture != nullptr ? texture->GetInstanceID() : 0;
}

void CanvasRenderer::SetVertices(const UIVertex* vertices, int count)
{
    if (vertices == nullptr || count < 0)
        count = 0;
    m_Vertices.assign(vertices, vertices + count);
}

void CanvasRenderer::Clear()
{
    m_Vertices.clear();
    m_Vertices.shrink_to_fit();
    m_Color = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    m_MaterialID = 0;
    m_TextureID = 0;
}

int CanvasRenderer::GetAbsoluteDepth() const
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    Canvas* canvas = Canvas::FindActiveCanvasAbove(transform);
    if (canvas == nullptr)
        return -1;
    int count = 0;
    Transform* canvasTransform = canvas->GetGameObject().QueryTransform();
    return CountRenderersBefore(*canvasTransform, *this, count) ? count : -1;
}
}  // namespace UI
