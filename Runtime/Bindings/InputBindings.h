// Internal calls of Input: keys and mouse buttons by code (checked before
// the input manager is asked), virtual axes and buttons by name, the mouse
// as the touch screen reports it, touches, typed text and the input
// method's composition.
#pragma once

void RegisterInputBindings();
