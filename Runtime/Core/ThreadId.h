// Identity of the calling thread and of the recorded main thread.
#pragma once

#include <pthread.h>

using ThreadID = pthread_t;

ThreadID CurrentThreadID();

// Records the calling thread as the main thread (engine start-up does this).
void RecordMainThreadID();

// True on the recorded main thread; before any recording, no thread is main.
bool CurrentThreadIsMainThread();
