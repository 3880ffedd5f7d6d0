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
    // The letter key is refused because typed characters arrive separately as SDL_TEXTINPUT;
    // mapping both would enter a letter twice. Releasing backspace is refused so that one press
    // deletes once. In the refused rows kText is filler that is never compared.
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

TEST(SDLTextMapping, TypedAndComposedTextStayWithinSDLsBuffer)
{
    struct Case
    {
        uint32_t type;
        HostTextEventKind kind;
        const char* text;
    };
    // The percent sign must come through as plain text and not act as a format. Both strings hold
    // characters of several UTF-8 bytes, so whole byte sequences have to survive.
    const Case cases[] = {
        {SDL_TEXTINPUT, HostTextEventKind::kText, "é%s"},
        {SDL_TEXTEDITING, HostTextEventKind::kComposition, "にほ"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        SDL_Event event{};
        event.type = c.type;
        char* buffer = c.type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
        // The size is taken from the array member, because sizeof(buffer) would give the size of a
        // pointer.
        const size_t size = c.type == SDL_TEXTINPUT ? sizeof(event.text.text) : sizeof(event.edit.text);
        std::strcpy(buffer, c.text);
        HostTextEvent mapped;
        ASSERT_TRUE(MapSDLTextEvent(event, mapped));
        EXPECT_EQ(c.kind, mapped.kind);
        EXPECT_EQ(c.text, mapped.text);

        // A buffer filled to its end without a terminator.
        std::memset(buffer, 'x', size);
        // No zero lies inside the array now, so its full size counts as text. The same
        // HostTextEvent is passed again, so the new text must replace the earlier one; appending
        // would make it longer than size.
        ASSERT_TRUE(MapSDLTextEvent(event, mapped));
        EXPECT_EQ(size, mapped.text.size());
    }
}
