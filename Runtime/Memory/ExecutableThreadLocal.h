// The per-thread variables that the inline allocation paths read are
// addressed straight from the thread pointer. Linked into the executable,
// the engine needs no offset to load first; built as shared libraries (the
// test build), it loads one offset, fixed when the program starts, since its
// libraries load with the program and are never opened later.
#pragma once

#if defined(MOXEL_SHARED_LIBRARIES)
#define MOXEL_EXECUTABLE_THREAD_LOCAL [[gnu::tls_model("initial-exec")]]
#else
#define MOXEL_EXECUTABLE_THREAD_LOCAL [[gnu::tls_model("local-exec")]]
#endif
