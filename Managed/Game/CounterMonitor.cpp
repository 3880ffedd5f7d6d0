#include "Managed/Game/CounterMonitor.h"

#include "Managed/Engine/Renderer.h"
#include "Managed/Engine/WebCamTexture.h"
#include "Platform/ScriptRuntime/Cast.h"

namespace bookstore
{
void CounterMonitor::Start()
{
    Ref<Renderer> screen = GetComponent<Renderer>();
    Ref<Material> material = screen ? screen->sharedMaterial() : nullptr;
    if (Ref<WebCamTexture> feed = material ? ostrac::CastTo<WebCamTexture>(material->mainTexture()) : nullptr)
        feed->Play();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CounterMonitor, MoxelEngine::MonoBehaviour) {}
