/*
 * Runs registered delegates from three lists and carries out delayed destroys, on one shared
 * instance held in mInst. The static Add calls find or make that instance and file the request
 * with it. Update and LateUpdate walk their own lists, while the coroutine begun in Start walks
 * the third list and the destroy queue on real time; outside play LateUpdate takes that step
 * instead. The same step removes an idle manager, so each request has to go through CreateInstance
 * again.
 */
#include "Managed/Toolkit/Core/UpdateManager.h"

#include <algorithm>

#include "Managed/Toolkit/Tools/WispTools.h"
#include "Platform/ScriptRuntime/Array.h"

namespace toolkit
{
Ref<UpdateManager> UpdateManager::mInst;

// Keeps a live mInst, else adopts a loaded manager that has not removed itself, else makes one,
// but only in play. Outside play mInst can therefore still be null afterwards, which is why
// Register tests it again.
void UpdateManager::CreateInstance()
{
    if (Alive(mInst))
        return;
    mInst = nullptr;
    // A manager that removed itself is still loaded until the frame ends.
    const ComponentArray<UpdateManager> loaded =
        AsComponentArray<UpdateManager>(MoxelEngine::Object::FindObjectsOfType(ostrac::TypeOf<UpdateManager>()));
    for (int32_t i = 0; loaded && i < loaded.Length(); ++i)
    {
        if (Alive(loaded[i]) && !loaded[i]->mRemoved)
        {
            mInst = loaded[i];
            return;
        }
    }
    if (!Application::isPlaying())
        return;
    const Ref<GameObject> go = GameObject::Create(String::Create(kObjectName));
    MoxelEngine::Object::DontDestroyOnLoad(go);
    mInst = go->AddComponent<UpdateManager>();
}

// The list comes as a pointer to member because the instance that owns it is known only after
// CreateInstance.
void UpdateManager::Register(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func,
                             EntryList UpdateManager::*list)
{
    CreateInstance();
    if (Alive(mInst))
        mInst->Add(mb, updateOrder, func, (*mInst).*list);
}

void UpdateManager::AddUpdate(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func)
{
    Register(mb, updateOrder, func, &UpdateManager::mOnUpdate);
}

void UpdateManager::AddLateUpdate(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func)
{
    Register(mb, updateOrder, func, &UpdateManager::mOnLate);
}

void UpdateManager::AddCoroutine(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func)
{
    Register(mb, updateOrder, func, &UpdateManager::mOnCoro);
}

void UpdateManager::Add(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func, EntryList& list)
{
    if (!func)
        return;
    // Target and method are compared, not the delegate objects, so two delegates around the same
    // function count as one. The order is not compared: registering again with another updateOrder
    // changes nothing.
    const auto sameDelegate = [&](const UpdateEntry& entry) {
        return entry.func->GetTarget() == func->GetTarget() && entry.func->GetMethod() == func->GetMethod();
    };
    if (std::any_of(list.entries.begin(), list.entries.end(), sameDelegate) ||
        std::any_of(list.pending.begin(), list.pending.end(), sameDelegate))
        return;
    // The flag remembers that a behaviour was given, so that UpdateList can tell a destroyed
    // behaviour from an entry that never had one.
    UpdateEntry entry{updateOrder, func, Ref<MonoBehaviour>(mb), mb != nullptr};
    // Sorting the list under a walk would move entries beneath it.
    if (list.walking)
    {
        list.pending.push_back(std::move(entry));
        return;
    }
    list.entries.push_back(std::move(entry));
    // Orders 10 and 5 end up as [5, 10], and the backward walk calls 10 first. The sort is stable,
    // so among equal orders the later registration is called first.
    if (updateOrder != 0)
        std::stable_sort(list.entries.begin(), list.entries.end(),
                         [](const UpdateEntry& a, const UpdateEntry& b) { return a.index < b.index; });
}

void UpdateManager::UpdateList(EntryList& list, float delta)
{
    // Marks the list as being walked for exactly as long as this scope lasts. The destructor
    // clears the flag before it calls Add, which would otherwise put the entries straight back
    // into pending.
    struct Walk
    {
        UpdateManager& manager;
        EntryList& list;
        explicit Walk(UpdateManager& m, EntryList& l) : manager(m), list(l) { list.walking = true; }
        // Also when a function raised: the waiting registrations join all the same.
        ~Walk()
        {
            list.walking = false;
            std::vector<UpdateEntry> waiting = std::move(list.pending);
            list.pending.clear();
            for (UpdateEntry& entry : waiting)
                manager.Add(entry.mb.Get(), entry.index, entry.func, list);
        }
    } walk(*this, list);
    // Going backwards, an erase at i shifts only entries that were already visited. New
    // registrations wait in pending, so the vector does not grow during the walk.
    for (size_t i = list.entries.size(); i-- > 0;)
    {
        const UpdateEntry entry = list.entries[i];
        if (entry.isMonoBehaviour)
        {
            if (!Alive(entry.mb))
            {
                list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // A disabled or inactive behaviour keeps its entry and is asked again on the next
            // walk.
            if (!entry.mb->enabled() || !WispTools::GetActive(entry.mb->gameObject()))
                continue;
        }
        entry.func->Invoke(delta);
    }
}

// Pending registrations need no test here, since they have joined their entries by the time a walk
// ends. An entry without a behaviour is never dropped, so it keeps the manager from becoming idle.
bool UpdateManager::IsIdle() const
{
    return mOnUpdate.entries.empty() && mOnLate.entries.empty() && mOnCoro.entries.empty() && mDest.empty();
}

void UpdateManager::RemoveSelf()
{
    mRemoved = true;
    if (mInst.Get() == this)
        mInst = nullptr;
    WispTools::Destroy(gameObject().Get());
}

bool UpdateManager::CoroutineUpdate()
{
    const float now = Time::realtimeSinceStartup();
    const float delta = now - mTime;
    // mTime stays put on a step that is too short, so the time adds up: with calls 0.0004 s apart,
    // the third runs the list with a delta of about 0.0012.
    if (delta < kShortestStep)
        return true;
    mTime = now;
    UpdateList(mOnCoro, delta);
    const bool playing = Application::isPlaying();
    for (size_t i = mDest.size(); i-- > 0;)
    {
        // An object queued at 10.0 with a delay of 0.5 is due at 10.5 and goes at the first step
        // after that, not at 10.5 itself. Outside play the queue is emptied without waiting.
        if (playing && !(mDest[i].time < mTime))
            continue;
        WispTools::Destroy(mDest[i].obj.Get());
        mDest.erase(mDest.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!IsIdle())
        return true;
    RemoveSelf();
    return false;
}

Enumerator UpdateManager::CoroutineFunction()
{
    while (Application::isPlaying() && CoroutineUpdate())
        co_yield nullptr;
}

void UpdateManager::AddDestroy(MoxelEngine::Object* obj, float delay)
{
    if (!Alive(obj))
        return;
    const Ref<MoxelEngine::Object> object(obj);
    const bool playing = Application::isPlaying();
    // Only a delayed destroy in play needs the manager, and in play CreateInstance supplies one.
    if (playing && delay > 0.0f)
    {
        CreateInstance();
        mInst->mDest.push_back({object, Time::realtimeSinceStartup() + delay});
    }
    else if (playing)
        MoxelEngine::Object::Destroy(object);
    else
        MoxelEngine::Object::DestroyImmediate(object);
}

void UpdateManager::Start()
{
    if (!Application::isPlaying())
        return;
    // Without this the first delta would reach back to the start of the real-time clock.
    mTime = Time::realtimeSinceStartup();
    StartCoroutine(CoroutineFunction());
}

void UpdateManager::Update()
{
    if (mRemoved)
        return;
    // Only the manager in mInst may run the lists; another one destroys its own object and leaves
    // mInst alone.
    if (mInst.Get() != this)
    {
        mRemoved = true;
        WispTools::Destroy(gameObject().Get());
        return;
    }
    UpdateList(mOnUpdate, Time::deltaTime());
}

void UpdateManager::LateUpdate()
{
    if (mRemoved)
        return;
    UpdateList(mOnLate, Time::deltaTime());
    // An editing host runs no coroutines.
    if (!Application::isPlaying())
        CoroutineUpdate();
}

void UpdateManager::OnApplicationQuit() { MoxelEngine::Object::DestroyImmediate(gameObject()); }
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UpdateManager::OnUpdate, ostrac::MulticastDelegate, "UpdateManager/OnUpdate")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UpdateManager, MoxelEngine::MonoBehaviour) { OSTRAC_STATIC_FIELD(mInst).Private(); }
