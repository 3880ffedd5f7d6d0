// The managed half of CanvasRenderer: internal calls by full name and the
// vertex-count limit.
#include "Managed/Engine/CanvasRenderer.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/Texture.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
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
    CallEngine<"MoxelEngine.CanvasRenderer::INTERNAL_CALL_SetColor(MoxelEngine.CanvasRenderer,MoxelEngine.Color&)",
               void>(AsReceiver(this), &color);
}

Color CanvasRenderer::GetColor() const
{
    return GetValueByCall<"MoxelEngine.CanvasRenderer::GetColor()", Color>(this);
}

void CanvasRenderer::set_isMask(bool value)
{
    CallEngine<"MoxelEngine.CanvasRenderer::set_isMask(System.Boolean)", void>(AsReceiver(this), value);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    CallEngine<"MoxelEngine.CanvasRenderer::SetMaterial(MoxelEngine.Material,MoxelEngine.Texture)", void>(
        AsReceiver(this), static_cast<ostrac::Object*>(material), static_cast<ostrac::Object*>(texture));
}

void CanvasRenderer::SetVertices(ostrac::List<UIVertex>* vertices)
{
    if (vertices != nullptr && vertices->Count() > kMaxVertices)
    {
        WarnTooManyVertices(this);
        vertices->Clear();
    }
    CallEngine<"MoxelEngine.CanvasRenderer::SetVerticesInternal(System.Object)", void>(
        AsReceiver(this), static_cast<ostrac::Object*>(vertices));
}

void CanvasRenderer::SetVertices(const ostrac::Array<UIVertex>& vertices, int32_t size)
{
    if (size > kMaxVertices)
    {
        WarnTooManyVertices(this);
        size = 0;
    }
    CallEngine<"MoxelEngine.CanvasRenderer::SetVerticesInternalArray(MoxelEngine.UIVertex[],System.Int32)", void>(
        AsReceiver(this), vertices.GetObject(), size);
}

void CanvasRenderer::Clear() { CallEngine<"MoxelEngine.CanvasRenderer::Clear()", void>(AsReceiver(this)); }

int32_t CanvasRenderer::absoluteDepth() const
{
    return CallEngine<"MoxelEngine.CanvasRenderer::get_absoluteDepth()", int32_t>(AsReceiver(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::CanvasRenderer, MoxelEngine::Component, "CanvasRenderer") {}
