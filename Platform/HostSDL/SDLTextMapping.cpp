/*
 * Turns one SDL event into one host text event: typed and composed text is copied out of SDL's
 * buffers, and a few editing keys become kinds without text.
 */
#include "Platform/HostSDL/SDLTextMapping.h"

#include <cstring>

namespace
{
// SDL ends its text within a fixed buffer; never read past it.
template <size_t N>
void AssignBounded(std::string& text, const char (&buffer)[N])
{
    text.assign(buffer, strnlen(buffer, N));
}
}  // namespace

bool MapSDLTextEvent(const SDL_Event& sdlEvent, HostTextEvent& event)
{
    if (sdlEvent.type == SDL_TEXTINPUT)
    {
        event.kind = HostTextEventKind::kText;
        AssignBounded(event.text, sdlEvent.text.text);
        return true;
    }
    if (sdlEvent.type == SDL_TEXTEDITING)
    {
        event.kind = HostTextEventKind::kComposition;
        AssignBounded(event.text, sdlEvent.edit.text);
        return true;
    }
    if (sdlEvent.type != SDL_KEYDOWN)
        return false;
    // Clears text left in a reused event, since the key kinds carry none. This happens for other
    // keys too, even though they return false.
    event.text.clear();
    switch (sdlEvent.key.keysym.sym)
    {
    case SDLK_BACKSPACE:
        event.kind = HostTextEventKind::kDeleteBackward;
        return true;
    // Main Return and keypad Enter give the same kind.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        event.kind = HostTextEventKind::kReturn;
        return true;
    case SDLK_ESCAPE:
        event.kind = HostTextEventKind::kCancel;
        return true;
    default:
        return false;
    }
}
