#include "Platform/HostSDL/SDLTextMapping.h"

#include <cstring>

bool MapSDLTextEvent(const SDL_Event& sdlEvent, HostTextEvent& event)
{
    if (sdlEvent.type == SDL_TEXTINPUT)
    {
        event.kind = HostTextEventKind::kText;
        // SDL ends the text within its fixed buffer; never read past it.
        const char* text = sdlEvent.text.text;
        event.text.assign(text, strnlen(text, sizeof(sdlEvent.text.text)));
        return true;
    }
    if (sdlEvent.type == SDL_TEXTEDITING)
    {
        event.kind = HostTextEventKind::kComposition;
        const char* text = sdlEvent.edit.text;
        event.text.assign(text, strnlen(text, sizeof(sdlEvent.edit.text)));
        return true;
    }
    if (sdlEvent.type != SDL_KEYDOWN)
        return false;
    event.text.clear();
    switch (sdlEvent.key.keysym.sym)
    {
    case SDLK_BACKSPACE:
        event.kind = HostTextEventKind::kDeleteBackward;
        return true;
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
