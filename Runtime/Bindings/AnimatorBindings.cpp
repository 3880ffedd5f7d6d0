// The Animator bindings over the animator component and its name hash.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorHash.h"
#include "Runtime/Bindings/BindingConventions.h"

namespace
{
// Lets scripts hash a parameter name and set or reset triggers by name, with one shared helper
// doing the hashing so that a name gives the same number on each path.
Animator& SelfAnimator(ScriptingObjectPtr self) { return ScriptingObjectToNative<Animator>(self); }

int32_t HashOfName(ScriptingStringPtr name)
{
    const ICallString text{name};
    // A null string gives 0 and never reaches the hash function; the trigger calls then pass that
    // 0 on as the parameter's hash.
    return text.IsNull() ? 0 : AnimatorStringToHash(text.ToUTF8());
}
}  // namespace

void RegisterAnimatorBindings()
{
    RegisterBinding("MoxelEngine.Animator::StringToHash", &HashOfName);
    RegisterBinding("MoxelEngine.Animator::SetTriggerString", +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
        // Self is converted first, so the name is hashed only once there is an animator to use it.
        Animator& animator = SelfAnimator(self);
        animator.SetTrigger(HashOfName(name));
    });
    RegisterBinding("MoxelEngine.Animator::ResetTriggerString",
                    +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
                        Animator& animator = SelfAnimator(self);
                        animator.ResetTrigger(HashOfName(name));
                    });
    RegisterBinding("MoxelEngine.Animator::get_runtimeAnimatorController", +[](ScriptingObjectPtr self) {
        return NativeToScriptingObject(SelfAnimator(self).GetRuntimeAnimatorController());
    });
}
