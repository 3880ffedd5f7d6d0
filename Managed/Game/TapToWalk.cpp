/*
 * Moves the object named "Customer" to wherever a new touch's ray lands. Each frame advances the
 * current walk, then checks for a touch, which may replace the path. Both halves share
 * m_NextCorner, negative while nobody walks.
 */
#include "Managed/Game/TapToWalk.h"

#include "Managed/Engine/GUILayer.h"
#include "Managed/Game/MoodHearts.h"
#include "Managed/Game/NewTouch.h"

namespace bookstore
{
void TapToWalk::Update()
{
    // Ahead of the early returns, so a walk goes on in frames without a touch.
    Walk();
    NewTouch touch;
    if (!FindNewTouch(touch))
        return;
    // A tap on a customer's hearts shows the mood and walks nowhere.
    if (const Ref<GUILayer> layer = touch.camera->GetComponent<GUILayer>())
    {
        const Vector3 point(touch.point.x, touch.point.y, 0.0f);
        if (const Ref<MoodHearts> row = MoodHearts::OfElement(layer->HitTest(point).Get()))
        {
            Debug::Log("Mood: {}", row->Describe());
            return;
        }
    }
    RaycastHit hit{};
    if (!Physics::Raycast(touch.ray, hit, Physics::kInfinity))
        return;
    Debug::Log("Walk target: {}", hit.collider()->gameObject()->name());
    StartWalk(hit.point());
}

void TapToWalk::StartWalk(Vector3 target)
{
    if (!m_Walker)
    {
        const Ref<GameObject> customer = GameObject::Find(String::Create("Customer"));
        if (!customer)
            return;
        m_Walker = customer->transform();
    }
    if (!m_Path)
        m_Path = NavMeshPath::Create();
    // Ends the old walk first, so a failed path search leaves the customer standing.
    m_NextCorner = -1;
    if (!NavMesh::CalculatePath(m_Walker->position(), target, NavMesh::AllAreas, m_Path.Get()))
    {
        Debug::Log("No walk path");
        return;
    }
    const int32_t corners = m_Path->corners().Length();
    Debug::Log("Walk path: {} corners", corners);
    // Corner 0 is where the path starts, so walking begins at corner 1; a single corner means no
    // walk.
    m_NextCorner = corners > 1 ? 1 : -1;
}

void TapToWalk::Walk()
{
    if (m_NextCorner < 0 || !m_Walker)
        return;
    const ostrac::Array<Vector3> corners = m_Path->corners();
    const Vector3 corner = corners[m_NextCorner];
    const Vector3 position = Vector3::MoveTowards(m_Walker->position(), corner, speed * Time::deltaTime());
    m_Walker->set_position(position);
    // MoveTowards never overshoots and lands exactly on the corner, so the distance does reach
    // zero.
    if (Vector3::Distance(position, corner) > 0.0f)
        return;
    if (++m_NextCorner < corners.Length())
        return;
    m_NextCorner = -1;
    Debug::Log("Arrived at {}", position);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TapToWalk, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(speed); }
