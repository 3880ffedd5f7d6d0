// Renderer bounds brought from the renderer's world space into the game object's.
#include "Runtime/Renderers/RendererLocalBounds.h"

#include "Runtime/Math/Simd/VectorKernels.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Renderer.h"

bool CalculateRendererLocalBounds(Moxel::GameObject& gameObject, AABB& outBounds)
{
    // Placeholder classes derive from Renderer by ID only: the object's type decides.
    auto* renderer = dynamic_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(Renderer::kClassID));
    if (renderer == nullptr)
    {
        outBounds = kZeroAABB;
        return false;
    }
    renderer->GetWorldAABB();
    const AABB& local = renderer->GetLocalAABB();
    if (local.extents == Vector3f(0.0f, 0.0f, 0.0f))
    {
        outBounds = kZeroAABB;
        return false;
    }
    Matrix4x4f worldToLocal;
    worldToLocal.SetIdentity();
    if (Transform* transform = gameObject.QueryTransform())
        worldToLocal = transform->GetWorldToLocalMatrix();
    Matrix4x4f rendererToLocal;
    MultiplyMatrices4x4(&worldToLocal, &renderer->GetWorldMatrix(), &rendererToLocal);
    outBounds = TransformAABB(local, rendererToLocal);
    return true;
}
