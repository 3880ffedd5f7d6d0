/*
 * Gives each event record its own heap copy of the command name, so that copies can be changed and
 * destroyed independently. Construction, assignment and SetCommandName all go through one
 * duplicating helper, and the destructor frees the result.
 */
#include "Runtime/IMGUI/GUIEventData.h"

#include <cstring>

namespace
{
char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    // The extra byte is the terminator: a name of 4 characters takes 5 bytes.
    std::memcpy(copy, text, length + 1);
    return copy;
}
}  // namespace

GUIEventData::GUIEventData(const GUIEventData& other)
    : type(other.type),
      reserved(other.reserved),
      mousePosition(other.mousePosition),
      delta(other.delta),
      button(other.button),
      modifiers(other.modifiers),
      pressure(other.pressure),
      clickCount(other.clickCount),
      character(other.character),
      keyCode(other.keyCode),
      commandName(DuplicateText(other.commandName))
{
}

GUIEventData& GUIEventData::operator=(const GUIEventData& other)
{
    // The source's name is copied before ours is freed: on self-assignment
    // they are the same text.
    SetCommandName(other.commandName);
    type = other.type;
    reserved = other.reserved;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    return *this;
}

GUIEventData::~GUIEventData() { delete[] commandName; }

void GUIEventData::SetCommandName(const char* name)
{
    // Copying comes before freeing because the name passed in may be the record's own. If the
    // allocation throws, the old name is still intact.
    char* copy = DuplicateText(name);
    delete[] commandName;
    commandName = copy;
}
