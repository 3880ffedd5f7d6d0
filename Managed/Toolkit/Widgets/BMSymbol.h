// BMSymbol: a sequence of characters that a bitmap font prints as one
// image (an emoticon, a button glyph), with the image's rectangle in the
// font's pixel conventions.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace toolkit
{
class BMSymbol : public ostrac::Object
{
public:
    // The sequence's length, counted on first use and kept: a sequence
    // changed later keeps the old length.
    int32_t length();

    ostrac::Ref<ostrac::String> sequence;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

private:
    OSTRAC_REGISTRATION_ACCESS;

    int32_t mLength = 0;
};
}  // namespace toolkit
