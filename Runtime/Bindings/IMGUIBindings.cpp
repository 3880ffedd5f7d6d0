#include "Runtime/Bindings/IMGUIBindings.h"

#include "Runtime/Bindings/EventBindings.h"
#include "Runtime/Bindings/GUIBindings.h"
#include "Runtime/Bindings/GUIStyleBindings.h"
#include "Runtime/Bindings/GUIUtilityBindings.h"
#include "Runtime/Bindings/TouchScreenKeyboardBindings.h"

void RegisterIMGUIBindings()
{
    RegisterGUIBindings();
    RegisterGUIUtilityBindings();
    RegisterGUIStyleBindings();
    RegisterEventBindings();
    RegisterTouchScreenKeyboardBindings();
}
