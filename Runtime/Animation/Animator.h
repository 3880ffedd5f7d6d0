// Animator: the component holding an animator controller and the
// controller's trigger parameters, each known by its name hash; setting or
// resetting a trigger by a name that is no trigger changes nothing and
// answers a status that ReportParameterError turns into a warning.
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

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The controller asset; null when none is set or it is gone.
    Object* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(Object* controller);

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

    int32_t m_ControllerInstanceID = 0;
    std::vector<TriggerParameter> m_Triggers;
    bool m_ApplyRootMotion = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;
};
