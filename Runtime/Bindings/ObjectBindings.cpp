// Internal calls of the engine's object classes.
#include "Runtime/Bindings/ObjectBindings.h"

#include "Runtime/Bindings/BindingConventions.h"

void RegisterObjectBindings() {}
