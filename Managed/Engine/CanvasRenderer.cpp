// The managed half of CanvasRenderer: its internal calls and the
// vertex-count limit.
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Managed/Engine/CanvasRenderer.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/Texture.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/CanvasCalls.h"

namespace MoxelEngine
{
namespace
{
// Passes a UI element's colour, material and vertices to the engine, enforcing the vertex limit on
// the way. Both SetVertices overloads check the count first, and when it is too high they warn
// through this function and go on with no vertices. The warning carries the renderer as its
// context object.
void WarnTooManyVertices(CanvasRenderer* renderer)
{
    Debug::LogWarning(
        MoxelString::Format("Number of vertices set exceeds {0}, rendering of this element will be skipped",
                            CanvasRenderer::kMaxVertices)
            .Get(),
        renderer);
}
}  // namespace

void CanvasRenderer::SetColor(Color color)
{
    // The colour is a by-value parameter, so the address given to the engine is that of a local
    // copy.
    Calls::CanvasRenderer::INTERNAL_CALL_SetColor(AsReceiver(this), &color);
}

Color CanvasRenderer::GetColor() const
{
    return GetValueByCall(Calls::CanvasRenderer::GetColor, this);
}

void CanvasRenderer::set_isMask(bool value)
{
    Calls::CanvasRenderer::set_isMask(AsReceiver(this), value);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    Calls::CanvasRenderer::SetMaterial(AsReceiver(this), material, texture);
}

void CanvasRenderer::SetVertices(ostrac::List<UIVertex>* vertices)
{
    // 65535 vertices still pass and 65536 do not. A null list skips the check and is handed on as
    // null.
    if (vertices != nullptr && vertices->Count() > kMaxVertices)
    {
        WarnTooManyVertices(this);
        // This empties the list the caller owns. The call below is still made, so the element
        // receives an empty list instead of keeping its earlier vertices.
        vertices->Clear();
    }
    Calls::CanvasRenderer::SetVerticesInternal(AsReceiver(this), vertices);
}

void CanvasRenderer::SetVertices(const ostrac::Array<UIVertex>& vertices, int32_t size)
{
    if (size > kMaxVertices)
    {
        WarnTooManyVertices(this);
        // Only the count is set to zero; unlike the list overload, the caller's array keeps its
        // contents. A negative size passes the check above and reaches the engine unchanged.
        size = 0;
    }
    Calls::CanvasRenderer::SetVerticesInternalArray(AsReceiver(this), vertices.GetObject(), size);
}

void CanvasRenderer::Clear() { Calls::CanvasRenderer::Clear(AsReceiver(this)); }

int32_t CanvasRenderer::absoluteDepth() const
{
    return Calls::CanvasRenderer::get_absoluteDepth(AsReceiver(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::CanvasRenderer, MoxelEngine::Component) {}
