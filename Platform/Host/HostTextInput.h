// Where a host backend delivers what the user types on its keyboard: text as
// UTF-8, the input method's pending composition, and the editing keys the
// on-screen keyboard acts on. The shell
// installs the handler while its keyboard exists. Main thread only.
#pragma once

#include <string>

enum class HostTextEventKind
{
    kText,
    kDeleteBackward,
    kReturn,
    kCancel,
    // The input method's text not yet committed (empty once it ends); a
    // following kText carries what it committed.
    kComposition,
};

struct HostTextEvent
{
    HostTextEventKind kind = HostTextEventKind::kText;
    // UTF-8, for kText and kComposition.
    std::string text;
};

// A plain function, so nothing is left to destroy when the process ends.
using HostTextHandler = void (*)(const HostTextEvent& event);

// Null (the default) drops text events.
void SetHostTextHandler(HostTextHandler handler);
void DeliverHostTextEvent(const HostTextEvent& event);
