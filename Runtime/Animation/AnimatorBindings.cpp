// The Animator bindings over the animator component and its name hash.
#include "Runtime/Animation/AnimationBindings.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/InternalCalls/AnimatorCalls.h"
#include "Runtime/Mono/BindingConventions.h"

namespace
{
// Lets scripts reach the native animator through registered calls. Names become hashes in one
// helper, which also serves as a registered call itself, and both trigger calls run through one
// template that takes the Animator member to call as a pointer, so they hash, change and report
// alike.
Animator& SelfAnimator(ScriptingObjectPtr self) { return ScriptingObjectToNative<Animator>(self); }

int32_t HashOfName(ScriptingStringPtr name)
{
    const ICallString text{name};
    // A null string gives 0 without being converted; an empty one still goes through StringToHash.
    return text.IsNull() ? 0 : StringToHash(text.ToUTF8());
}

// A failed change is the script's mistake, told in the log; the script goes on.
template <class Change>
void ChangeTriggerByName(ScriptingObjectPtr self, ScriptingStringPtr name, Change change)
{
    Animator& animator = SelfAnimator(self);
    // The text is kept beside the hash, since the error needs the name and a hash cannot be turned
    // back into it.
    const std::string text = ICallString{name}.ToUTF8();
    const Animator::ParameterStatus status = (animator.*change)(HashOfName(name));
    if (status != Animator::kParameterOK)
        animator.ReportParameterError(status, text);
}
}  // namespace

void RegisterAnimatorBindings()
{
    RegisterBinding(Calls::Animator::StringToHash, &HashOfName);
    RegisterBinding(
        Calls::Animator::SetTriggerString, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            ChangeTriggerByName(self, name, &Animator::SetTrigger);
        });
    RegisterBinding(
        Calls::Animator::ResetTriggerString, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            ChangeTriggerByName(self, name, &Animator::ResetTrigger);
        });
    RegisterBinding(
        Calls::Animator::get_runtimeAnimatorController, +[](ScriptingObjectPtr self) {
            return NativeToScriptingObject(SelfAnimator(self).GetRuntimeAnimatorController());
        });
}
