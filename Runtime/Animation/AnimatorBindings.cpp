// The Animator bindings over the animator component and its name hash.
#include "Runtime/Animation/AnimationBindings.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/InternalCalls/AnimatorCalls.h"
#include "Runtime/Mono/BindingConventions.h"

namespace
{
Animator& SelfAnimator(ScriptingObjectPtr self) { return ScriptingObjectToNative<Animator>(self); }

int32_t HashOfName(ScriptingStringPtr name)
{
    const ICallString text{name};
    return text.IsNull() ? 0 : AnimatorStringToHash(text.ToUTF8());
}
}  // namespace

void RegisterAnimatorBindings()
{
    RegisterBinding(Calls::Animator::StringToHash, &HashOfName);
    RegisterBinding(
        Calls::Animator::SetTriggerString, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            Animator& animator = SelfAnimator(self);
            animator.SetTrigger(HashOfName(name));
        });
    RegisterBinding(
        Calls::Animator::ResetTriggerString, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            Animator& animator = SelfAnimator(self);
            animator.ResetTrigger(HashOfName(name));
        });
    RegisterBinding(
        Calls::Animator::get_runtimeAnimatorController, +[](ScriptingObjectPtr self) {
            return NativeToScriptingObject(SelfAnimator(self).GetRuntimeAnimatorController());
        });
}
