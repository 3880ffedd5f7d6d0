// SDL's clipboard calls, with SDL's string ownership kept inside.
#include "Platform/HostSDL/SDLClipboard.h"

#include <SDL2/SDL.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

std::string GetSDLClipboardText()
{
    // Returns before calling into a video subsystem that is not running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return std::string();
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::string();
    std::string copy(text);
    // The text was allocated by SDL and must go back through SDL_free, after the copy is made.
    SDL_free(text);
    return copy;
}

bool SetSDLClipboardText(const char* utf8)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        LogError("The clipboard cannot be written without a window.");
        return false;
    }
    // Null is written as empty text, so it replaces the clipboard's previous text.
    if (SDL_SetClipboardText(utf8 != nullptr ? utf8 : "") != 0)
    {
        LogError(FormatString("The clipboard refused the text: %s", SDL_GetError()).c_str());
        return false;
    }
    return true;
}
