// Remembered request texts of the converting read.
#include "Runtime/Serialize/ConversionPlanText.h"

#include <cstring>

#include "Runtime/Serialize/ProgramText.h"

bool FitsRequestKey(const char* text)
{
    return text == nullptr || std::strlen(text) < RequestText::kKeyText;
}

void CopyRequestKey(char* copy, const char* text)
{
    copy[0] = '\0';
    if (text == nullptr)
        return;
    const size_t length = std::strlen(text) + 1;
    std::memcpy(copy, text, length < RequestText::kKeyText ? length : RequestText::kKeyText);
}

bool RequestKeyMatches(const char* copy, const char* text)
{
    if (text == nullptr)
        return true;
    for (size_t i = 0;; ++i)
    {
        if (copy[i] != text[i])
            return false;
        if (text[i] == '\0')
            return true;
    }
}

bool MakeRequestText(RequestText& text, const char* name, const char* typeName, const char* renameType,
                     bool checkType)
{
    if (!FitsRequestKey(name) || !FitsRequestKey(typeName) || !FitsRequestKey(renameType))
        return false;
    text.checkName = !IsReadOnlyProgramText(name);
    text.checkType = checkType && !IsReadOnlyProgramText(typeName);
    text.checkRename = !IsReadOnlyProgramText(renameType);
    CopyRequestKey(text.name, name);
    CopyRequestKey(text.typeName, typeName);
    CopyRequestKey(text.renameType, renameType);
    return true;
}

bool ConfirmRequestText(const RequestText& text, const char* name, const char* typeName, const char* renameType)
{
    return (!text.checkName || RequestKeyMatches(text.name, name)) &&
           (!text.checkType || RequestKeyMatches(text.typeName, typeName)) &&
           (!text.checkRename || RequestKeyMatches(text.renameType, renameType));
}
