#include "Platform/Host/TerminationSignals.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t g_TerminationSignal = 0;

void NoteTerminationSignal(int signal) { g_TerminationSignal = signal; }
}  // namespace

void InstallTerminationSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = &NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The handler gives way to the default after one signal: a run that does
    // not end when asked can still be ended by asking again.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TerminationSignalReceived() { return g_TerminationSignal != 0; }

void ForgetTerminationSignal() { g_TerminationSignal = 0; }
