/*
 * Runs a small timer that lifts a label from its rest position and then clears it. m_Shown drives
 * it all: a negative value means hidden, OnTriggerEnter sets it to 0, and Update adds the frame
 * time until duration is reached. Start must have stored the rest position, since the lift is
 * measured from it.
 */
#include "Managed/Game/PointsPopup.h"

#include <algorithm>

namespace bookstore
{
void PointsPopup::Start()
{
    if (!label)
    {
        Debug::LogWarning("PointsPopup has no label to show its points in");
        return;
    }
    m_RestPosition = label->transform()->localPosition();
    Hide();
}

void PointsPopup::OnTriggerEnter(Collider* other)
{
    if (!label || !other->gameObject()->name()->Equals("QueueZone"))
        return;
    const Ref<String> shown = points ? points : String::Create("");
    Debug::Log("{} earns {}", gameObject()->name(), shown);
    label->set_text(shown);
    m_Shown = 0.0f;
    Update();
}

void PointsPopup::Update()
{
    if (m_Shown < 0.0f || !label)
        return;
    if (m_Shown >= duration)
    {
        Hide();
        return;
    }
    const Ref<Transform> text = label->transform();
    const float progress = duration > 0.0f ? std::clamp(m_Shown / duration, 0.0f, 1.0f) : 1.0f;
    // With rise 0.35 and duration 1, half a second in gives progress 0.5 and a lift of 0.175.
    text->set_localPosition(m_RestPosition + Vector3(0.0f, rise * progress, 0.0f));
    // The customer turns as it walks; the text keeps facing the viewer.
    if (const Ref<Camera> camera = Camera::main())
        text->set_rotation(camera->transform()->rotation());
    m_Shown += Time::deltaTime();
}

void PointsPopup::Hide()
{
    m_Shown = -1.0f;
    label->set_text(String::Create(""));
    label->transform()->set_localPosition(m_RestPosition);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::PointsPopup, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(label, points, rise, duration); }
