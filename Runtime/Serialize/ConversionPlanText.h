// The texts of a remembered request of the converting read: what lies in
// the program's read-only image is confirmed by its address alone, other
// text against a copy taken when the request was remembered.
#pragma once

#include <cstddef>

struct RequestText
{
    static constexpr size_t kKeyText = 40;

    bool checkName;
    bool checkType;
    bool checkRename;
    char name[kKeyText];
    char typeName[kKeyText];
    char renameType[kKeyText];
};

// Whether text fits a key copy; a longer one is never remembered.
bool FitsRequestKey(const char* text);
// Copies a key's text into a buffer of RequestText::kKeyText bytes.
void CopyRequestKey(char* copy, const char* text);
// The remembered text still stands at the address asked with.
bool RequestKeyMatches(const char* copy, const char* text);
// False when a text is too long to be confirmed later; checkType false
// leaves the type text unconfirmed.
bool MakeRequestText(RequestText& text, const char* name, const char* typeName, const char* renameType,
                     bool checkType = true);
bool ConfirmRequestText(const RequestText& text, const char* name, const char* typeName, const char* renameType);
