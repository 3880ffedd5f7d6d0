// UpdateManager: one behaviour, made on demand, that calls registered
// functions each frame in priority order (in the update phase, the
// late-update phase or a real-time step once a frame) and destroys objects
// after a real-time delay. It removes itself when nothing is left to do;
// the next request makes a new one.
#pragma once

#include <cstdint>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UpdateManager : public MonoBehaviour
{
public:
    // Takes the elapsed seconds.
    class OnUpdate : public MoxelEngine::Events::TypedDelegate<OnUpdate, float>
    {
    };

    static constexpr char kObjectName[] = "_UpdateManager";
    // Real-time steps closer together than this are one step.
    static constexpr float kShortestStep = 0.001f;

    // A delegate registered twice in one list keeps its first entry. One
    // tied to a behaviour is skipped while the behaviour is disabled or
    // inactive and dropped once it is destroyed. A registration made while
    // its list is being run joins it after the run, so it first runs in
    // the next frame.
    static void AddUpdate(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func);
    static void AddLateUpdate(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func);
    static void AddCoroutine(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func);
    // Destroys obj at the first real-time step later than delay seconds from
    // now; a delay of 0 or less hands it to the ordinary destroy at once.
    static void AddDestroy(MoxelEngine::Object* obj, float delay);

    void Start();
    void Update();
    void LateUpdate();
    void OnApplicationQuit();

private:
    OSTRAC_REGISTRATION_ACCESS;

    struct UpdateEntry
    {
        int32_t index = 0;
        Ref<OnUpdate> func;
        Ref<MonoBehaviour> mb;
        bool isMonoBehaviour = false;
    };
    struct EntryList
    {
        // Ascending by index after every registration with a non-zero one.
        std::vector<UpdateEntry> entries;
        // Registrations made while the list runs.
        std::vector<UpdateEntry> pending;
        bool walking = false;
    };
    struct DestroyEntry
    {
        Ref<MoxelEngine::Object> obj;
        float time = 0.0f;
    };

    static void CreateInstance();
    static void Register(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func,
                         EntryList UpdateManager::*list);
    void Add(MonoBehaviour* mb, int32_t updateOrder, const Ref<OnUpdate>& func, EntryList& list);
    // From the last entry to the first: after a sort the highest index runs first.
    void UpdateList(EntryList& list, float delta);
    bool CoroutineUpdate();
    Enumerator CoroutineFunction();
    bool IsIdle() const;
    // Clears mInst at once, so that a request later in this frame makes a
    // new manager rather than joining the one going away.
    void RemoveSelf();

    static Ref<UpdateManager> mInst;

    EntryList mOnUpdate;
    EntryList mOnLate;
    EntryList mOnCoro;
    std::vector<DestroyEntry> mDest;
    float mTime = 0.0f;
    bool mRemoved = false;
};
}  // namespace toolkit
