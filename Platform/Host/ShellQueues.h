// The shell's queues that the player loop empties on the main thread:
// application events (pause, focus and similar callbacks the shell recorded)
// and the Game Center callback queue. Any thread may queue; the main thread
// drains. Messages to named game objects have their own queue
// (PluginMessageQueue.h).
#pragma once

#include <cstddef>
#include <cstdint>

using ShellCallback = void (*)(void* userData);

void QueueApplicationEvent(ShellCallback event, void* userData);
// Runs every pending application event, in queue order.
void DeliverApplicationEvents();

// A Game Center callback: the name of a static method of the scripts' Game
// Center platform (a constant string, never copied) and its integer
// argument, or kGameCenterNoArgument for a method without one.
constexpr int32_t kGameCenterNoArgument = -1000;
struct GameCenterCallback
{
    const char* method;
    int32_t argument;
};
// What calls the named method; the shell installs it (null removes it).
using GameCenterCallbackInvoker = void (*)(const char* method, int32_t argument);
void SetGameCenterCallbackInvoker(GameCenterCallbackInvoker invoker);

void QueueGameCenterCallback(const char* method, int32_t argument);
// The frame's last step: under the queue's recursive mutex, calls the front
// entry's method (when it names one) and then removes the entry. At most one
// entry per call; a callback may queue further entries meanwhile.
void RunGameCenterCallback();
size_t GetQueuedGameCenterCallbackCount();
// Drops the queued Game Center callbacks only.
void ClearGameCenterCallbacks();

// Drops whatever is still queued, plugin messages included (shutdown).
void ClearShellQueues();
