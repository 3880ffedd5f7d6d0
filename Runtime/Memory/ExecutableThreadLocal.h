// The engine is linked into executables only, never into a shared library,
// so the per-thread variables that the inline allocation paths read are
// addressed straight from the thread pointer, with no offset to load first.
#pragma once

#define MOXEL_EXECUTABLE_THREAD_LOCAL [[gnu::tls_model("local-exec")]]
