// The main queue: work posted from any thread to run later on the main
// thread, in posting order, when the host's run loop next drains it. Work the
// drained work posts runs in the same drain, so a zero-delay request runs
// before the next frame-timer tick; work other threads post meanwhile runs
// at the next drain.
#pragma once

#include <functional>

void PostToMainQueue(std::function<void()> work);
// Runs the work queued when it starts and what that work posts; answers how many items ran.
int DrainMainQueue();
bool IsMainQueueEmpty();
// Drops what is queued (tests, shutdown).
void ClearMainQueue();
