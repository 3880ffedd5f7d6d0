// The shell's queues that the player loop empties on the main thread:
// application events (pause, focus and similar callbacks the shell recorded)
// and Game Center completion callbacks. Any thread may queue; the main
// thread drains. Messages to named game objects have their own queue
// (PluginMessageQueue.h).
#pragma once

using ShellCallback = void (*)(void* userData);

void QueueApplicationEvent(ShellCallback event, void* userData);
// Runs every pending application event, in queue order.
void DeliverApplicationEvents();

void QueueGameCenterCallback(ShellCallback callback, void* userData);
// Runs one queued callback, when there is one.
void RunGameCenterCallback();

// Drops whatever is still queued, plugin messages included (shutdown).
void ClearShellQueues();
