// The GUI's copy buffer in a windowed run is the SDL clipboard, both ways,
// and goes back to the process-wide text when the window's scope ends; a
// headless run keeps the process-wide text.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "Classes/Shell/Keyboard/GUIClipboardSDL.h"
#include "Platform/HostSDL/SDLClipboard.h"
#include "Runtime/IMGUI/GUICopyBuffer.h"

namespace
{
std::string CopyBuffer() { return GetGUICopyBuffer().c_str(); }
}  // namespace

TEST(GUIClipboardSDL, AWindowedRunSharesTheSystemClipboard)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SetGUICopyBuffer("kept in the process");
    {
        const GUIClipboardSDLScope windowed(true);
        SetGUICopyBuffer("Receipt 42");
        EXPECT_EQ("Receipt 42", GetSDLClipboardText());
        ASSERT_TRUE(SetSDLClipboardText("from another program"));
        EXPECT_EQ("from another program", CopyBuffer());
    }
    EXPECT_EQ("kept in the process", CopyBuffer());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(GUIClipboardSDL, AHeadlessRunKeepsTheProcessText)
{
    SetGUICopyBuffer("before");
    const GUIClipboardSDLScope headless(false);
    SetGUICopyBuffer("after");
    EXPECT_EQ("after", CopyBuffer());
    EXPECT_EQ("", GetSDLClipboardText()) << "no video: the system clipboard was not touched";
}
