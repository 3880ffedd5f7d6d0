// The SDL clipboard on SDL's offscreen video driver: UTF-8 text round trips,
// and without a running video subsystem it reads empty and refuses writes
// with a logged reason.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "Platform/HostSDL/SDLClipboard.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// SDL's video subsystem for one test, on the driver that needs no display.
class SDLVideo
{
public:
    SDLVideo()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_Started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~SDLVideo()
    {
        if (m_Started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Started() const { return m_Started; }

private:
    bool m_Started = false;
};
}  // namespace

TEST(SDLClipboard, TextRoundTripsWhileVideoRuns)
{
    SDLVideo video;
    ASSERT_TRUE(video.Started()) << SDL_GetError();
    for (const char* text : {"Pellmora", "Caf\xC3\xA9 \xF0\x9F\x93\x96", ""})
    {
        EXPECT_TRUE(SetSDLClipboardText(text));
        EXPECT_EQ(text, GetSDLClipboardText());
    }
}

TEST(SDLClipboard, WithoutVideoItReadsEmptyAndRefusesWrites)
{
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
    LogCapture log;
    EXPECT_FALSE(SetSDLClipboardText("lost"));
    EXPECT_EQ("", GetSDLClipboardText());
    EXPECT_TRUE(log.Contains("The clipboard cannot be written without a window."));
}
