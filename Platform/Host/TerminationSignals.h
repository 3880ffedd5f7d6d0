// SIGINT and SIGTERM end a run the way the system's termination would: the
// run loop passes "will terminate" to the shell and returns after that turn,
// so the shell's end-of-run work (captures, saved preferences) still happens.
#pragma once

// Installs the handlers for both signals; a second signal of either kind
// ends the process at once, as it would without them. Installed before any
// library that would install handlers of its own only where none is set.
void InstallTerminationSignalHandlers();
// True once either signal has arrived.
bool TerminationSignalReceived();
// Forgets an arrived signal, for a later run loop of the same process.
void ForgetTerminationSignal();
