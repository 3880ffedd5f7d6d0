// Animator: the component holding an animator controller and the
// controller's trigger parameters, each known by its name hash; setting or
// resetting a trigger by a name that is no trigger changes nothing and
// answers a status that ReportParameterError turns into a warning. While it
// is enabled, active and has a controller it is listed for update by the
// animator manager in the list its update mode picks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Objects/Behaviour.h"

class Animator : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animator, Behaviour, 95, false)
public:
    Animator(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddToManager() override;
    void RemoveFromManager() override;

    // Class callbacks: the animator manager.
    static void InitializeClass();
    static void CleanupClass();

    // The controller asset; null when none is set or it is gone. Setting one
    // lists the animator again, clearing it takes it off the lists.
    Object* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(Object* controller);

    // The values are stored, so fixed.
    enum UpdateMode : int32_t
    {
        kUpdateNormal = 0,
        kUpdateAnimatePhysics = 1,
        kUpdateUnscaledTime = 2,
    };
    UpdateMode GetUpdateMode() const { return m_UpdateMode; }
    // Moves a listed animator to the list of the new mode.
    void SetUpdateMode(UpdateMode mode);

    // Positions in the animator manager's lists, -1 outside; the manager
    // alone sets them.
    int32_t GetNormalListIndex() const { return m_NormalListIndex; }
    void SetNormalListIndex(int32_t index) { m_NormalListIndex = index; }
    int32_t GetPhysicsListIndex() const { return m_PhysicsListIndex; }
    void SetPhysicsListIndex(int32_t index) { m_PhysicsListIndex = index; }

    // Declares a trigger parameter of the controller, off.
    void AddTriggerParameter(int32_t nameHash);
    // The outcome of a parameter change; the values are fixed because
    // callers pass them on to ReportParameterError.
    enum ParameterStatus : int32_t
    {
        kParameterOK = 0,
        kParameterMismatchType = 1,
        kParameterDoesNotExist = 2,
        kParameterControlledByCurve = 4,
    };
    ParameterStatus SetTrigger(int32_t nameHash) { return SetTriggerValue(nameHash, true); }
    ParameterStatus ResetTrigger(int32_t nameHash) { return SetTriggerValue(nameHash, false); }
    // Warns about a failed change of the named parameter; kParameterOK and
    // statuses without a message warn about nothing.
    void ReportParameterError(int32_t status, const std::string& parameterName) const;
    // False also for a hash that is no trigger.
    bool GetTrigger(int32_t nameHash) const;

    // Root position and rotation curves move the root only when set.
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    // With the transform hierarchy, or optimized: only exposed transforms.
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool hasHierarchy) { m_HasTransformHierarchy = hasHierarchy; }
    // Constant transform curves equal to the scene are left out when set.
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool allow) { m_AllowConstantClipSamplingOptimization = allow; }

private:
    struct TriggerParameter
    {
        int32_t nameHash;
        bool value;
    };

    // The index of the trigger, -1 for a hash that is no trigger.
    int32_t FindTrigger(int32_t nameHash) const;
    ParameterStatus SetTriggerValue(int32_t nameHash, bool value);
    // Leaves the lists and joins again as the present state allows.
    void RefreshListing();

    int32_t m_ControllerInstanceID = 0;
    UpdateMode m_UpdateMode = kUpdateNormal;
    int32_t m_NormalListIndex = -1;
    int32_t m_PhysicsListIndex = -1;
    std::vector<TriggerParameter> m_Triggers;
    bool m_ApplyRootMotion = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;
};
