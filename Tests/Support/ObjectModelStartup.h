// The object model's share of engine start-up and shutdown, for test
// programs: the caller registers its classes first.
#pragma once

// Class registration, the message registry, the module callbacks and the
// class callbacks, in the engine's start-up order.
void StartObjectModel();
// The class clean-ups and the modules' release callbacks.
void StopObjectModel();
