// FastPropertyName: a shader or material property named once by its text and
// afterwards handled as a 32-bit index. Bits 30-31 of the index tell where the
// name lives (00 custom names, 01 built-in vectors, 10 built-in matrices, 11
// built-in textures), bits 0-29 its position there; -1 is "not initialised".
//
// Registration and name-to-index lookups take the table's lock, so shaders
// and materials may be read on the loading thread while the main thread looks
// names up; a name text, once registered, never moves or changes, so an index
// read on any thread stays valid while the table exists.
#pragma once

#include <cstdint>

struct FastPropertyName
{
    static constexpr int kNotInitialized = -1;
    static constexpr uint32_t kTagMask = 0xC0000000u;
    static constexpr uint32_t kPositionMask = 0x3FFFFFFFu;
    // Registrations made before start-up wait in a queue of this many entries.
    static constexpr int kPendingCapacity = 500;

    int index = kNotInitialized;

    // Before start-up the property is queued (or, with the queue full,
    // refused, which start-up reports) and gets its index at start-up.
    void Init(const char* name);
    // "<noninit>" for -1 and for positions past the end of their table.
    const char* GetName() const;

    bool IsBuiltin() const { return index != kNotInitialized && (static_cast<uint32_t>(index) & kTagMask) != 0; }
    bool operator==(const FastPropertyName& other) const { return index == other.index; }
};

// The name's index, registering the name when it is new; -1 before start-up.
int GetPropertyNameIndex(const char* name);

// The low 28 bits of the standard CRC-32 of the name's bytes.
uint32_t CRC28(const char* name);

// Every registered name is visited in name order and the last whose hash
// matches wins; -1 when none does or the table does not exist.
void FindPropertyNameIDByCRC28(int& outIndex, uint32_t hash);

// The start-up and clean-up pair, registered with order 0.
void InitializePropertyNames();
void CleanupPropertyNames();
