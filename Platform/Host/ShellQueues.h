// The shell's queues that the player loop empties on the main thread:
// application events (pause, focus and similar callbacks the shell recorded),
// messages that native plugins send to named game objects, and Game Center
// completion callbacks. Any thread may queue; the main thread drains.
#pragma once

#include <string>

using ShellCallback = void (*)(void* userData);

void QueueApplicationEvent(ShellCallback event, void* userData);
// Runs every pending application event, in queue order.
void DeliverApplicationEvents();

struct PluginMessage
{
    std::string objectName;
    std::string methodName;
    std::string message;
};
// How the engine hands a message to its game object.
using PluginMessageSender = void (*)(const PluginMessage& message);

void QueuePluginMessage(const char* objectName, const char* methodName, const char* message);
// Sends every queued message through the sender and empties the queue.
void DispatchPluginMessages(PluginMessageSender sender);

void QueueGameCenterCallback(ShellCallback callback, void* userData);
// Runs one queued callback, when there is one.
void RunGameCenterCallback();

// Drops whatever is still queued (shutdown).
void ClearShellQueues();
