// The immediate-mode GUI's binding group registers its sub-groups.
#include "Runtime/Bindings/BindingGroups.h"

void RegisterIMGUIBindings()
{
    RegisterGUIBindings();
    RegisterGUIUtilityBindings();
    RegisterGUIStyleBindings();
    RegisterEventBindings();
    RegisterTouchScreenKeyboardBindings();
}
