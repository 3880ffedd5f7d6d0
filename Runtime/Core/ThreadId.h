// Identity of the calling thread and of the recorded main thread.
#pragma once

#include <pthread.h>

#include "Runtime/Core/Assert.h"

using ThreadID = pthread_t;

ThreadID CurrentThreadID();

// Records the calling thread as the main thread (engine start-up does this).
void RecordMainThreadID();

// True on the recorded main thread; before any recording, no thread is main.
bool CurrentThreadIsMainThread();

// True on the recorded main thread and, before any recording, on every
// thread: what a main-thread-only entry point can check, since code may run
// before start-up records the main thread.
bool CurrentThreadMayBeMainThread();

// States a main-thread-only entry point's contract.
#define MOXEL_ASSERT_MAIN_THREAD() MOXEL_ASSERT_MSG(CurrentThreadMayBeMainThread(), "main thread only")
