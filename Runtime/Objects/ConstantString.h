// ConstantString: the one-pointer immutable string of object names. It points
// either into the common string table of serialized type trees (nothing
// counted or freed; the empty text too) or at a counted copy whose header, in
// front of the text, holds a 32-bit use count and the memory label of the
// allocation.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class ConstantString
{
public:
    // An empty handle points at the common empty string.
    ConstantString() { InitEmpty(); }
    ConstantString(const char* text, MemLabelIdentifier label)
    {
        InitEmpty();
        Assign(text, label);
    }
    ConstantString(const ConstantString& other) { CopyConstruct(other); }
    ConstantString& operator=(const ConstantString& other)
    {
        AssignShared(other);
        return *this;
    }
    ~ConstantString() { Release(); }

    void InitEmpty();
    // A text equal to a common string points at its entry; any other is copied.
    void Assign(const char* text, MemLabelIdentifier label);
    void AssignShared(const ConstantString& other);
    void CopyConstruct(const ConstantString& other);
    // Afterwards the handle is null until it is given a text again.
    void Release();

    const char* c_str() const { return m_Text; }
    bool IsCommon() const;
    // Holders of a counted copy; 0 for a common string.
    uint32_t GetUseCount() const;

private:
    const char* m_Text = nullptr;
};
