/*
 * Moves generation requests for procedural materials through lists shared by the main thread and
 * one low-priority worker. Inputs for a linked material gather in a staged update until
 * QueueSubstance moves it to the queue; the worker takes it from there, computes it and puts it on
 * the finished list, from which Update uploads the textures and frees it. Unlinked materials first
 * wait on a loading list, which the worker packs in one run before it takes the next update. Each
 * list has its own lock. Update has to be called regularly, since it wakes the worker and empties
 * the finished list.
 */
#include "Runtime/Procedural/SubstanceSystem.h"

#include <algorithm>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceArchive.h"

namespace
{
// One millisecond between two looks at the worker's state, in WaitForLoading and ForgetMaterials.
constexpr double kPollSeconds = 0.001;
SubstanceSystem* g_SubstanceSystem = nullptr;

// Returns the first match or null. The caller holds the lock of the list it passes in.
template <class List, class Predicate> SubstanceUpdate* FindUpdate(const List& list, Predicate predicate)
{
    const auto found = std::find_if(list.begin(), list.end(), predicate);
    return found != list.end() ? *found : nullptr;
}

SubstanceUpdate* FindUpdateOf(const std::list<SubstanceUpdate*>& list, const ProceduralMaterial* material)
{
    return FindUpdate(list, [&](const SubstanceUpdate* update) { return update->material == material; });
}

bool IsLinked(const ProceduralMaterial* material) { return material->GetSubstanceHandle() != nullptr; }

// Consulted only while the world plays; otherwise a packed material is generated whatever its
// loading behavior.
bool GeneratesWhenRequested(const ProceduralMaterial* material)
{
    const int behavior = material->GetLoadingBehavior();
    return behavior != ProceduralMaterial::kLoadingNothing && behavior != ProceduralMaterial::kLoadingCachedNothing;
}
}  // namespace

SubstanceSystem* GetSubstanceSystem() { return g_SubstanceSystem; }

// Both globals get the same pointer. Ownership stays with the caller: a system set earlier is not
// deleted here.
void SetSubstanceSystem(SubstanceSystem* system)
{
    g_SubstanceSystem = system;
    SetProceduralTextureSystem(system);
}

SubstanceSystem::SubstanceSystem()
{
    // m_RenderContext is a plain pointer without a lock, so it is written before the worker
    // starts.
    CreateRenderContext();
    m_Thread.SetName(kThreadName);
    m_Thread.Run(&SubstanceSystem::ThreadMain, this);
    m_Thread.SetPriority(Thread::kLowPriority);
}

SubstanceSystem::~SubstanceSystem()
{
    // Quit is set before the signal. The other way round, the worker could wake, find no quit
    // request and block again, and WaitForExit would never return.
    m_Thread.SignalQuit();
    m_Semaphore.Signal();
    m_Thread.WaitForExit();
    // The worker has exited, so the lists need no locks here.
    for (std::list<SubstanceUpdate*>* list : {&m_StagedUpdates, &m_QueuedUpdates, &m_FinishedUpdates})
    {
        for (SubstanceUpdate* update : *list)
            DeleteUpdate(update);
        list->clear();
    }
    if (m_RenderContext != nullptr)
    {
        SubstanceReleaseRenderContext(m_RenderContext);
        m_RenderContext = nullptr;
    }
}

// Quit is tested only between wake-ups, so up to kStepsPerWakeUp steps may still run after it was
// signaled.
void* SubstanceSystem::ThreadMain(void* userData)
{
    auto* system = static_cast<SubstanceSystem*>(userData);
    while (!system->m_Thread.IsQuitSignaled())
    {
        system->m_Semaphore.WaitForSignal();
        // A step computes one update at most. With 50 updates queued and nothing to pack, this
        // wake-up handles 40; the other 10 wait for the next Wake, which Update sends while work
        // is pending.
        for (int step = 0; step < kStepsPerWakeUp; ++step)
            system->ProcessNextUpdate();
        // Lets the next Wake signal again. A failed exchange reloads `expected`, so the loop ends
        // with the flag at 0 whatever value it held.
        int32_t expected = system->m_WakePending.load();
        while (!system->m_WakePending.compare_exchange_weak(expected, 0))
        {}
    }
    return nullptr;
}

void SubstanceSystem::FreeOutputs(SubstanceOutputs& outputs)
{
    for (auto& [texture, output] : outputs)
    {
        LabelFree(output.pixels, kMemSubstance);
        output.pixels = nullptr;
    }
}

// SubstanceUpdate has no destructor that frees its pixels, so a plain delete would leak them. The
// update must already be unreachable from the lists and m_ProcessingUpdate, or its caller must
// hold that list's lock and drop the entry.
void SubstanceSystem::DeleteUpdate(SubstanceUpdate* update)
{
    FreeOutputs(update->outputs);
    delete update;
}

void SubstanceSystem::ProcessNextUpdate()
{
    ProcessLoadingQueue();
    SubstanceUpdate* update = nullptr;
    {
        Mutex::AutoLock queued(m_QueuedLock);
        if (m_QueuedUpdates.empty())
            return;
        update = m_QueuedUpdates.front();
        {
            // Set while m_QueuedLock is still held and before the pop, so a thread that looks in
            // the queue and then at the processing update finds it in one of them.
            Mutex::AutoLock processing(m_ProcessingLock);
            m_ProcessingUpdate = update;
        }
        m_QueuedUpdates.pop_front();
    }
    ProceduralMaterial* material = update->material;
    // Queued values reach the material only now, on the worker, so they cannot change a
    // computation that was already running when they were set.
    for (const auto& [name, value] : update->inputs)
        material->SetInputValue(name, value.scalar, value.texture.GetInstanceID());
    m_OutputTextures.clear();
    const bool computed = material->StartComputation(update->outputs);
    // Runs whether or not the computation succeeded. Clearing the flag keeps later generations of
    // this material from repeating it.
    if (material->HasFlag(ProceduralMaterial::kFlagLastOfPackingRun))
    {
        SetMemoryBudget(material, false, false);
        ReleaseTextureInputs(material->GetSubstanceHandle());
        material->ClearFlag(ProceduralMaterial::kFlagLastOfPackingRun);
    }
    // The update stops being the processing one before the main thread can
    // free it, and (computed) only once it is among the finished ones, so a
    // reader of either never sees it freed nor misses it.
    if (computed)
    {
        Mutex::AutoLock processing(m_ProcessingLock);
        {
            Mutex::AutoLock finished(m_FinishedLock);
            m_FinishedUpdates.push_back(update);
        }
        m_ProcessingUpdate = nullptr;
        return;
    }
    {
        Mutex::AutoLock processing(m_ProcessingLock);
        m_ProcessingUpdate = nullptr;
    }
    // Freed only after m_ProcessingUpdate was cleared, because other threads read the material
    // through that pointer under m_ProcessingLock.
    DeleteUpdate(update);
}

void SubstanceSystem::ProcessLoadingQueue()
{
    // Runs at every step, so the usual case of nothing to pack is settled without a lock.
    if (m_LoadingCount.load() == 0)
        return;
    // Held for the whole run. ForgetMaterials takes the same lock, so no material in the copy
    // below can be forgotten and destroyed while the run still uses it.
    Mutex::AutoLock step(m_LoadingStepLock);
    std::vector<ProceduralMaterial*> materials;
    {
        Mutex::AutoLock loading(m_LoadingLock);
        // Packing works on a copy, so the main thread can add materials meanwhile. Those stay on
        // the list for the next run, since only members of the copy are erased below.
        materials = m_LoadingMaterials;
    }
    if (materials.empty())
        return;
    {
        // Inputs set on the main thread while the materials wait for packing
        // are read by the packing run: the two take turns.
        Mutex::AutoLock inputs(GetProceduralInputMutex());
        PackSubstances(materials);
    }
    // In a playing world, a material with behavior kLoadingNothing is packed but not generated,
    // unless QueueSubstance asked for it while it was unlinked.
    const auto wantsGeneration = [](const ProceduralMaterial* material) {
        return !material->HasFlag(ProceduralMaterial::kFlagBroken) &&
               (material->HasFlag(ProceduralMaterial::kFlagRequestedWhileUnlinked) || !IsWorldPlaying() ||
                GeneratesWhenRequested(material));
    };
    for (ProceduralMaterial* material : materials)
    {
        // Queued before it leaves the list: IsLoadingFinished finds it in one of the two.
        const bool queued = wantsGeneration(material);
        if (queued)
            QueueSubstance(material);
        {
            Mutex::AutoLock loading(m_LoadingLock);
            const auto found = std::find(m_LoadingMaterials.begin(), m_LoadingMaterials.end(), material);
            if (found != m_LoadingMaterials.end())
                m_LoadingMaterials.erase(found);
            m_LoadingCount.store(m_LoadingMaterials.size());
        }
        // A request made while it was packed found it still in the list.
        if (!queued && wantsGeneration(material))
            QueueSubstance(material);
    }
    // Set before this function returns, and ProcessNextUpdate takes its next update only
    // afterwards, so the flag is in place when this material is computed.
    materials.back()->SetFlag(ProceduralMaterial::kFlagLastOfPackingRun);
}

// Asks for one generation. A linked material ends up with a single queued update however often
// this is called; an unlinked one goes to the loading list, and the worker queues it after
// packing.
void SubstanceSystem::QueueSubstance(ProceduralMaterial* material)
{
    if (material->HasFlag(ProceduralMaterial::kFlagBroken))
        return;
    if (IsLinked(material))
    {
        {
            // Released before m_StagedLock is taken, because the lock order puts m_StagedLock
            // first. An update already queued is enough, as QueueInput adds later values to it.
            Mutex::AutoLock queued(m_QueuedLock);
            if (FindUpdateOf(m_QueuedUpdates, material) != nullptr)
                return;
        }
        Mutex::AutoLock staged(m_StagedLock);
        if (SubstanceUpdate* update = FindUpdateOf(m_StagedUpdates, material))
        {
            // The same update moves over with its inputs. Three QueueInput calls with different
            // names, then this one, give one generation with three values.
            m_StagedUpdates.remove(update);
            Mutex::AutoLock queued(m_QueuedLock);
            m_QueuedUpdates.push_back(update);
            return;
        }
        // Without staged inputs the update is empty, and the material is generated with the values
        // it already has.
        auto* update = new SubstanceUpdate();
        update->material = material;
        Mutex::AutoLock queued(m_QueuedLock);
        m_QueuedUpdates.push_back(update);
        return;
    }
    // Remembers an explicit request that the loading behavior would otherwise suppress after
    // packing. It is set before the material joins the list, so the worker cannot miss it.
    if (IsWorldPlaying() && !GeneratesWhenRequested(material))
        material->SetFlag(ProceduralMaterial::kFlagRequestedWhileUnlinked);
    // A packing run that ended since linked it: generate it as linked.
    if (!AddToLoading(material))
        QueueSubstance(material);
}

// Asks for packing only. The result is ignored because a linked material needs no packing.
void SubstanceSystem::QueueLoading(ProceduralMaterial* material) { AddToLoading(material); }

bool SubstanceSystem::AddToLoading(ProceduralMaterial* material)
{
    // True tells the caller there is nothing left to do, which also holds for a broken material;
    // QueueSubstance tries again only on false.
    if (material->HasFlag(ProceduralMaterial::kFlagBroken))
        return true;
    if (IsLinked(material))
        return false;
    {
        Mutex::AutoLock staged(m_StagedLock);
        if (SubstanceUpdate* update = FindUpdateOf(m_StagedUpdates, material))
        {
            // The packing run reads values from the material, not from updates, so staged ones are
            // written through before the update is dropped.
            for (const auto& [name, value] : update->inputs)
                material->SetInputValue(name, value.scalar, value.texture.GetInstanceID());
            m_StagedUpdates.remove(update);
            DeleteUpdate(update);
        }
    }
    Mutex::AutoLock loading(m_LoadingLock);
    // The worker links the materials of a run before it takes them off the
    // list under this lock: linked now means packed since the test above.
    if (IsLinked(material))
        return false;
    // One entry per material: the worker erases a single match after a run, so a duplicate would
    // be packed again.
    if (std::find(m_LoadingMaterials.begin(), m_LoadingMaterials.end(), material) == m_LoadingMaterials.end())
        m_LoadingMaterials.push_back(material);
    m_LoadingCount.store(m_LoadingMaterials.size());
    return true;
}

// Stores a value without starting a generation. It goes to the first place that fits: the material
// itself, its queued update, its staged update, or a new staged one.
void SubstanceSystem::QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value)
{
    if (material->HasFlag(ProceduralMaterial::kFlagBroken))
        return;
    {
        // Unlinked, or waiting for packing: set at once. Under the lock, the
        // worker cannot take a waiting material off the list, and so not
        // compute it, until the value is in.
        Mutex::AutoLock loading(m_LoadingLock);
        if (!IsLinked(material) ||
            std::find(m_LoadingMaterials.begin(), m_LoadingMaterials.end(), material) != m_LoadingMaterials.end())
        {
            material->SetInputValue(name, value.scalar, value.texture.GetInstanceID());
            return;
        }
    }
    {
        Mutex::AutoLock queued(m_QueuedLock);
        if (SubstanceUpdate* update = FindUpdateOf(m_QueuedUpdates, material))
        {
            // The worker pops under the same lock, so an update found here has not started. A
            // later value for the same name replaces the earlier one.
            update->inputs[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock staged(m_StagedLock);
        if (SubstanceUpdate* update = FindUpdateOf(m_StagedUpdates, material))
        {
            update->inputs[name] = value;
            return;
        }
    }
    auto* update = new SubstanceUpdate();
    update->material = material;
    update->inputs[name] = value;
    Mutex::AutoLock staged(m_StagedLock);
    // Nothing computes a staged update until QueueSubstance moves it, and the next Update discards
    // it if that has not happened.
    m_StagedUpdates.push_back(update);
}

void SubstanceSystem::AddAnimatedMaterial(ProceduralMaterial* material)
{
    if (!material->HasFlag(ProceduralMaterial::kFlagAnimated))
        return;
    Mutex::AutoLock animated(m_AnimatedLock);
    // A second entry would animate the material twice in each Update.
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), material) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(material);
}

// Takes the locks one after another, so the answer is a snapshot. It only decides whether Update
// wakes the worker.
bool SubstanceSystem::HasPendingWork() const
{
    if (m_LoadingCount.load() != 0)
        return true;
    {
        Mutex::AutoLock staged(m_StagedLock);
        if (!m_StagedUpdates.empty())
            return true;
    }
    {
        Mutex::AutoLock queued(m_QueuedLock);
        if (!m_QueuedUpdates.empty())
            return true;
    }
    {
        Mutex::AutoLock finished(m_FinishedLock);
        if (!m_FinishedUpdates.empty())
            return true;
    }
    Mutex::AutoLock processing(m_ProcessingLock);
    return m_ProcessingUpdate != nullptr;
}

void SubstanceSystem::Wake()
{
    int32_t expected = 0;
    // Only the change from 0 to 1 signals, so three calls during one wake-up leave one signal on
    // the semaphore, not three.
    if (m_WakePending.compare_exchange_strong(expected, 1))
        m_Semaphore.Signal();
}

// The main thread's regular step: wakes the worker, drops staged inputs nobody asked to generate,
// advances animations and uploads finished outputs.
void SubstanceSystem::Update(int flags)
{
    if (HasPendingWork())
        Wake();
    {
        Mutex::AutoLock staged(m_StagedLock);
        for (SubstanceUpdate* update : m_StagedUpdates)
            DeleteUpdate(update);
        m_StagedUpdates.clear();
    }
    const bool shuttingDown = (flags & kUpdateShuttingDown) != 0;
    // WaitForLoading calls Update about once a millisecond; animations are skipped there so that
    // they do not advance with every poll.
    if (!m_WaitingForLoad.load() && !shuttingDown)
    {
        Mutex::AutoLock animated(m_AnimatedLock);
        for (ProceduralMaterial* material : m_AnimatedMaterials)
            material->UpdateAnimation(m_GameTime.load());
    }
    // Limits the uploads of one call. With 100 finished updates and an idle worker, three calls
    // take 41, 41 and 18.
    for (int integrated = 0; integrated < kMaxIntegrationsPerUpdate; ++integrated)
    {
        SubstanceUpdate* update = nullptr;
        {
            // Released before the upload, so the worker can add finished updates meanwhile.
            Mutex::AutoLock finished(m_FinishedLock);
            if (m_FinishedUpdates.empty())
                break;
            update = m_FinishedUpdates.front();
            m_FinishedUpdates.pop_front();
        }
        for (auto& [texture, output] : update->outputs)
            texture->UploadSubstanceOutput(output);
        DeleteUpdate(update);
    }
    // Leaves the worker nothing more to take from the queue. An update already being computed is
    // not touched.
    if (shuttingDown)
    {
        Mutex::AutoLock queued(m_QueuedLock);
        for (SubstanceUpdate* update : m_QueuedUpdates)
            DeleteUpdate(update);
        m_QueuedUpdates.clear();
    }
}

// Looks only at materials of the latest load: at counter 3, a material that carries 2 does not
// delay the answer. The places are searched in the order a request passes through them, and each
// hand-over is visible in the next place before the previous one lets go. Searching the finished
// list before the processing update could miss one that moves in between.
bool SubstanceSystem::IsLoadingFinished() const
{
    const int32_t counter = m_LoadCounter.load();
    const auto current = [counter](const ProceduralMaterial* material) {
        return material->GetLoadCounter() == counter;
    };
    const auto currentUpdate = [&](const SubstanceUpdate* update) {
        return current(update->material);
    };
    {
        Mutex::AutoLock loading(m_LoadingLock);
        if (std::any_of(m_LoadingMaterials.begin(), m_LoadingMaterials.end(), current))
            return false;
    }
    {
        Mutex::AutoLock staged(m_StagedLock);
        if (FindUpdate(m_StagedUpdates, currentUpdate) != nullptr)
            return false;
    }
    {
        Mutex::AutoLock queued(m_QueuedLock);
        if (FindUpdate(m_QueuedUpdates, currentUpdate) != nullptr)
            return false;
    }
    {
        Mutex::AutoLock processing(m_ProcessingLock);
        if (m_ProcessingUpdate != nullptr && currentUpdate(m_ProcessingUpdate))
            return false;
    }
    Mutex::AutoLock finished(m_FinishedLock);
    return FindUpdate(m_FinishedUpdates, currentUpdate) == nullptr;
}

void SubstanceSystem::WaitForLoading()
{
    m_WaitingForLoad.store(true);
    while (!IsLoadingFinished())
    {
        // On the main thread nobody else would call Update, so finished updates would never be
        // uploaded and the loop would not end. Another thread just sleeps and relies on the main
        // thread.
        if (CurrentThreadIsMainThread())
            Update(0);
        Thread::Sleep(kPollSeconds);
    }
    m_WaitingForLoad.store(false);
}

template <class Matches>
void SubstanceSystem::ForgetMaterials(Matches matches, bool waitForHandle, const ProceduralMaterial* material)
{
    {
        Mutex::AutoLock animated(m_AnimatedLock);
        std::erase_if(m_AnimatedMaterials, matches);
    }
    {
        Mutex::AutoLock animated(m_AnimatedLock);
        // Blocks until a packing run under way is over, since the worker uses its own copy of the
        // list.
        Mutex::AutoLock step(m_LoadingStepLock);
        Mutex::AutoLock loading(m_LoadingLock);
        std::erase_if(m_LoadingMaterials, matches);
        m_LoadingCount.store(m_LoadingMaterials.size());
    }
    {
        Mutex::AutoLock queued(m_QueuedLock);
        // After this, a matching update the worker already took can only be the processing one or
        // a finished one, both handled below.
        std::erase_if(m_QueuedUpdates, [&](SubstanceUpdate* update) {
            if (!matches(update->material))
                return false;
            DeleteUpdate(update);
            return true;
        });
    }
    // A computation of the same handle (or package) must end first: the
    // worker reads the material and its textures until then.
    m_ProcessingLock.Lock();
    // With waitForHandle, destroying one of two materials that share a linked handle also waits
    // while the other is computed. The null test keeps two unlinked materials from counting as
    // sharing one.
    while (m_ProcessingUpdate != nullptr &&
           (waitForHandle ? m_ProcessingUpdate->material == material ||
                                (material->GetLinkedHandle() != nullptr &&
                                 m_ProcessingUpdate->material->GetLinkedHandle() == material->GetLinkedHandle())
                          : matches(m_ProcessingUpdate->material)))
    {
        // The worker needs this lock to clear m_ProcessingUpdate, so sleeping with it held would
        // wait forever.
        m_ProcessingLock.Unlock();
        Thread::Sleep(kPollSeconds);
        m_ProcessingLock.Lock();
    }
    m_ProcessingLock.Unlock();
    {
        // Comes after the wait, because the computation that just ended may have put its update
        // here.
        Mutex::AutoLock finished(m_FinishedLock);
        std::erase_if(m_FinishedUpdates, [&](SubstanceUpdate* update) {
            if (!matches(update->material))
                return false;
            DeleteUpdate(update);
            return true;
        });
    }
    Mutex::AutoLock budget(m_BudgetLock);
    if (m_BudgetMaterial != nullptr && matches(m_BudgetMaterial))
        m_BudgetMaterial = nullptr;
}

void SubstanceSystem::NotifySubstanceDestruction(ProceduralMaterial* material)
{
    if (material == nullptr || material->HasFlag(ProceduralMaterial::kFlagDetached))
        return;
    ForgetMaterials([material](const ProceduralMaterial* other) { return other == material; }, true, material);
    // Makes a second notification for the same material return at once.
    material->SetFlag(ProceduralMaterial::kFlagDetached);
}

// Matches by package, so one call covers all its materials. They are not marked detached, and
// their own destruction still runs the full removal.
void SubstanceSystem::NotifyPackageDestruction(SubstanceArchive* package)
{
    ForgetMaterials([package](const ProceduralMaterial* other) { return other->GetPackage() == package; }, false,
                    nullptr);
}

void SubstanceSystem::ReloadAll() { ProceduralMaterial::ReloadAll(true, true); }

size_t SubstanceSystem::CountStagedUpdates() const
{
    Mutex::AutoLock staged(m_StagedLock);
    return m_StagedUpdates.size();
}

size_t SubstanceSystem::CountQueuedUpdates() const
{
    Mutex::AutoLock queued(m_QueuedLock);
    return m_QueuedUpdates.size();
}

size_t SubstanceSystem::CountFinishedUpdates() const
{
    Mutex::AutoLock finished(m_FinishedLock);
    return m_FinishedUpdates.size();
}

// The lock covers only the search. The worker may take and delete the update afterwards, so the
// result is usable only while the worker is idle.
const SubstanceUpdate* SubstanceSystem::FindQueuedUpdate(const ProceduralMaterial* material) const
{
    Mutex::AutoLock queued(m_QueuedLock);
    return FindUpdateOf(m_QueuedUpdates, material);
}

ProceduralMaterial* SubstanceSystem::GetProcessingMaterial() const
{
    // The material is read under the lock, as the update may be freed once it stops being the
    // processing one.
    Mutex::AutoLock processing(m_ProcessingLock);
    return m_ProcessingUpdate != nullptr ? m_ProcessingUpdate->material : nullptr;
}
