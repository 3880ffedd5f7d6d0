// The main queue: work posted from any thread to run later on the main
// thread, in posting order, when the host's run loop next drains it. Work posted while the queue
// drains runs in the same drain, so a zero-delay request runs before the next
// frame-timer tick.
#pragma once

#include <functional>

void PostToMainQueue(std::function<void()> work);
// Runs posted work until the queue is empty; answers how many items ran.
int DrainMainQueue();
bool IsMainQueueEmpty();
// Drops what is queued (tests, shutdown).
void ClearMainQueue();
