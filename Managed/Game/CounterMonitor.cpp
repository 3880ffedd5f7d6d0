#include "Managed/Game/CounterMonitor.h"

#include "Managed/Engine/Renderer.h"
#include "Platform/ScriptRuntime/Cast.h"

namespace bookstore
{
void CounterMonitor::Start()
{
    Ref<Renderer> screen = GetComponent<Renderer>();
    m_Screen = screen ? screen->sharedMaterial() : nullptr;
    m_Feed = m_Screen ? ostrac::CastTo<WebCamTexture>(m_Screen->mainTexture()) : nullptr;
    if (!m_Feed)
        return;
    m_Feed->Play();
    if (shopView)
        m_Screen->set_mainTexture(shopView.Get());
}

void CounterMonitor::Update()
{
    // The feed's first frame puts it on the screen; the shop view is not shown again.
    if (!m_Feed || !m_Feed->didUpdateThisFrame())
        return;
    m_Screen->set_mainTexture(m_Feed.Get());
    m_Feed = nullptr;
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CounterMonitor, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(shopView); }
