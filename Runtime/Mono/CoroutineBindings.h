// The managed Coroutine handle's side of the native coroutine record: the
// handle points at its record through m_Ptr, and its finalizer reaches
// Coroutine::ReleaseFromManaged through an internal call; and the calls by
// which MonoBehaviour starts and stops coroutines.
#pragma once

// Registers the binding of Coroutine.ReleaseCoroutine, which the glue's own
// calls include.
void RegisterCoroutineBindings();
