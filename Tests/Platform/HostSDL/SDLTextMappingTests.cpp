// SDL text input and editing keys as the host's text events, on synthetic events.
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/HostSDL/SDLTextMapping.h"

TEST(SDLTextMapping, MapsTextAndTheEditingKeys)
{
    struct Case
    {
        uint32_t type;
        SDL_Keycode key;
        bool mapped;
        HostTextEventKind kind;
    };
    const Case cases[] = {
        {SDL_KEYDOWN, SDLK_BACKSPACE, true, HostTextEventKind::kDeleteBackward},
        {SDL_KEYDOWN, SDLK_RETURN, true, HostTextEventKind::kReturn},
        {SDL_KEYDOWN, SDLK_KP_ENTER, true, HostTextEventKind::kReturn},
        {SDL_KEYDOWN, SDLK_ESCAPE, true, HostTextEventKind::kCancel},
        {SDL_KEYDOWN, SDLK_a, false, HostTextEventKind::kText},
        {SDL_KEYUP, SDLK_BACKSPACE, false, HostTextEventKind::kText},
        {SDL_MOUSEMOTION, 0, false, HostTextEventKind::kText},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.key);
        SDL_Event event{};
        event.type = c.type;
        event.key.keysym.sym = c.key;
        HostTextEvent mapped;
        EXPECT_EQ(c.mapped, MapSDLTextEvent(event, mapped));
        if (c.mapped)
        {
            EXPECT_EQ(c.kind, mapped.kind);
        }
    }
}

TEST(SDLTextMapping, TextStaysWithinSDLsBuffer)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "é%s");
    HostTextEvent mapped;
    ASSERT_TRUE(MapSDLTextEvent(event, mapped));
    EXPECT_EQ(HostTextEventKind::kText, mapped.kind);
    EXPECT_EQ("é%s", mapped.text);

    // A buffer filled to its end without a terminator.
    std::memset(event.text.text, 'x', sizeof(event.text.text));
    ASSERT_TRUE(MapSDLTextEvent(event, mapped));
    EXPECT_EQ(sizeof(event.text.text), mapped.text.size());
}

TEST(SDLTextMapping, InputMethodEditingIsTheComposition)
{
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    std::strcpy(event.edit.text, "にほ");
    HostTextEvent mapped;
    ASSERT_TRUE(MapSDLTextEvent(event, mapped));
    EXPECT_EQ(HostTextEventKind::kComposition, mapped.kind);
    EXPECT_EQ("にほ", mapped.text);

    std::memset(event.edit.text, 'x', sizeof(event.edit.text));
    ASSERT_TRUE(MapSDLTextEvent(event, mapped));
    EXPECT_EQ(sizeof(event.edit.text), mapped.text.size());
}
