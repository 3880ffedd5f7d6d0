/*
 * Walks two named customers along their own paths to the queue point and logs where they stand
 * when the time is up. Start finds the zone and gives each customer a path; Update then moves each
 * Walker by hand, corner by corner, with nextCorner as its progress. The player's walk takes
 * precedence over this one, and a customer it has moved needs a new path before going on.
 */
#include "Managed/Game/CustomerQueue.h"

#include "Managed/Engine/NavMeshAgent.h"

namespace bookstore
{
namespace
{
// Needs one name for each of the kCustomers walkers, as both are indexed together.
constexpr const char* kCustomerNames[] = {"Customer", "Customer 2"};
}  // namespace

void CustomerQueue::Start()
{
    const Ref<GameObject> zone = GameObject::Find(String::Create("QueueZone"));
    // Without a zone no walker gets a transform, so Walk returns at once for each and no positions
    // are logged.
    if (!zone)
        return;
    m_QueuePoint = zone->transform()->position();
    m_PlayerWalk = Object::FindObjectOfType<TapToWalk>();
    for (int32_t i = 0; i < kCustomers; ++i)
        StartWalk(m_Walkers[i], kCustomerNames[i]);
}

void CustomerQueue::StartWalk(Walker& walker, const char* name)
{
    const Ref<GameObject> customer = GameObject::Find(String::Create(name));
    if (!customer)
        return;
    walker.transform = customer->transform();
    // The walk turns the customer; the agent only keeps it in place.
    if (const Ref<NavMeshAgent> agent = customer->GetComponent<NavMeshAgent>())
        agent->set_updateRotation(false);
    walker.path = NavMeshPath::Create();
    FindPath(walker);
}

bool CustomerQueue::FindPath(Walker& walker)
{
    walker.nextCorner = -1;
    if (!NavMesh::CalculatePath(walker.transform->position(), m_QueuePoint, NavMesh::AllAreas, walker.path.Get()))
    {
        Debug::Log("No queue path for {}", walker.transform->gameObject()->name());
        return false;
    }
    const int32_t corners = walker.path->corners().Length();
    // Corner 0 is where the path starts, so walking begins at 1. A path with fewer than two
    // corners leaves nothing to walk, yet still counts as found.
    walker.nextCorner = corners > 1 ? 1 : -1;
    return true;
}

void CustomerQueue::Walk(Walker& walker)
{
    if (!walker.transform)
        return;
    if (m_PlayerWalk && m_PlayerWalk->IsWalking(walker.transform.Get()))
    {
        walker.yielded = true;
        return;
    }
    if (walker.yielded)
    {
        // Cleared before the search, so a failed one is not repeated each frame; the customer then
        // stays where it is.
        walker.yielded = false;
        if (FindPath(walker))
            Debug::Log("{} walks on to the queue", walker.transform->gameObject()->name());
    }
    if (walker.nextCorner < 0)
        return;
    const ostrac::Array<Vector3> corners = walker.path->corners();
    const Vector3 corner = corners[walker.nextCorner];
    const Vector3 position = Vector3::MoveTowards(walker.transform->position(), corner, speed * Time::deltaTime());
    walker.transform->set_position(position);
    // MoveTowards never overshoots and returns the corner itself on reaching it, so a distance of
    // zero does occur. At speed 1.5 a frame of 0.02 s covers 0.03 m.
    if (Vector3::Distance(position, corner) > 0.0f)
        return;
    // With three corners the index goes 1, 2, then -1 for arrived.
    if (++walker.nextCorner >= corners.Length())
        walker.nextCorner = -1;
}

void CustomerQueue::Update()
{
    // Logging also ends the walking: a customer still on its way after walkTime is moved no
    // further.
    if (m_Logged)
        return;
    for (Walker& walker : m_Walkers)
        Walk(walker);
    m_Time += Time::deltaTime();
    if (m_Time < walkTime)
        return;
    m_Logged = true;
    for (int32_t i = 0; i < kCustomers; ++i)
    {
        if (m_Walkers[i].transform)
            Debug::Log("Queued {} at {}", String::Create(kCustomerNames[i]), m_Walkers[i].transform->position());
    }
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CustomerQueue, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(speed, walkTime); }
