// The engine side of the plugin message queue: each message goes to the
// script components of the game object it names, as SendMessage with its
// text as the one string argument.
#pragma once

struct PluginMessage;

// Finds the active game object by name or "/root/child" path and sends it
// the message; prints the console line for an object not found or a method
// no script component has. The texts come from outside code: they are
// printed as arguments, never used as formats.
void DeliverPluginMessage(const PluginMessage& message);
// The player loop's step, once per frame on the main thread.
void DispatchPluginMessages();
