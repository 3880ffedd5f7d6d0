// The animators the frame updates: those that animate physics (update mode
// 1) in each fixed step, all others once per frame, each pass an evaluation
// followed later by a write. An animator keeps its position in each list, so
// leaving one is a swap with its last member and the order of a list is not
// the order of joining.
#pragma once

#include <cstddef>
#include <vector>

class Animator;

// The time manager's values a pass depends on, handed in by the player loop.
struct AnimatorFrameTiming
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.0f;
};

class AnimatorManager
{
public:
    // Only an enabled animator on an active game object with a controller
    // joins; one already listed stays where it is.
    void AddAnimator(Animator& animator);
    // Nothing for an animator in no list.
    void RemoveAnimator(Animator& animator);

    // Each runs only when its list has members and its time moves.
    void EvaluatePhysicsList(const AnimatorFrameTiming& timing);
    void WritePhysicsList(const AnimatorFrameTiming& timing);
    void EvaluateNormalList(const AnimatorFrameTiming& timing);
    void WriteNormalList(const AnimatorFrameTiming& timing);

    // True when the frame's time moves, or when the game is paused by time
    // scale 0 and real time moves, so that unscaled animators keep running.
    static bool ShouldUpdateNormalList(const AnimatorFrameTiming& timing);

    const std::vector<Animator*>& GetNormalList() const { return m_NormalList; }
    const std::vector<Animator*>& GetPhysicsList() const { return m_PhysicsList; }
    // The timing of the frame's last normal pass, which an animator that
    // becomes visible later in the frame updates with.
    const AnimatorFrameTiming& GetFrameTiming() const { return m_FrameTiming; }

private:
    AnimatorFrameTiming m_FrameTiming;
    std::vector<Animator*> m_NormalList;
    std::vector<Animator*> m_PhysicsList;
};

// The manager lives from the Animator class's set-up to its clean-up.
void CreateAnimatorManager();
void DestroyAnimatorManager();
// Null outside that span.
AnimatorManager* GetAnimatorManagerPtr();

// Updates the animators of a list that are due: evaluates their frame and
// writes it to the scene, as asked. The animators are taken from the list
// before any of them runs, so members that join or leave meanwhile take part
// from the next pass.
void UpdateAnimators(Animator* const* animators, size_t count, bool evaluate, bool write, float deltaTime,
                     float unscaledDeltaTime);
