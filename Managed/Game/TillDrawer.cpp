/*
 * Slides the drawer from its closed position by elapsed unscaled time, once Open has recorded the
 * start.
 */
#include "Managed/Game/TillDrawer.h"

namespace bookstore
{
void TillDrawer::Open()
{
    if (m_Opening)
        return;
    Debug::Log("The till opens");
    m_Opening = true;
    m_OpenedAt = Time::unscaledTime();
    m_ClosedPosition = transform()->position();
}

void TillDrawer::Update()
{
    if (!m_Opening)
        return;
    // After 0.125 s done is 0.5 and the offset is -0.1; the clamp then holds the drawer at -0.2.
    const float done = Mathf::Clamp01((Time::unscaledTime() - m_OpenedAt) / kSlideSeconds);
    // Out of the till's front, which faces the shop floor's camera.
    transform()->set_position(m_ClosedPosition + Vector3(0.0f, 0.0f, -kTravel * done));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TillDrawer, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Open);
    OSTRAC_FIELDS(m_Opening, m_OpenedAt, m_ClosedPosition).Private().NotSerialized();
}
