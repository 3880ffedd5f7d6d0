// ByteReader: reads a byte buffer (normally a text asset's bytes) line by
// line as UTF-8, and parses "key = value" dictionaries from it. The bytes
// come from outside: invalid UTF-8 becomes U+FFFD and nothing is read past
// the buffer.
#pragma once

#include <cstdint>

#include "Managed/Engine/TextAsset.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace toolkit
{
class ByteReader : public ostrac::Object
{
public:
    explicit ByteReader(ostrac::Array<uint8_t> bytes);
    explicit ByteReader(MoxelEngine::TextAsset* asset);

    bool canRead() const { return mBuffer && mOffset < mBuffer.Length(); }
    // The next line that holds anything, or none at the end. Control bytes
    // before a line are skipped, so empty lines never come back.
    ostrac::Ref<ostrac::String> ReadLine();
    // The bytes start .. start + count - 1 decoded, clipped to the buffer.
    static ostrac::Ref<ostrac::String> ReadLine(const ostrac::Array<uint8_t>& buffer, int32_t start, int32_t count);
    // "key = value" lines from here to the end; both sides trimmed, only the
    // first "=" separates, a later key replaces an earlier one.
    ostrac::Ref<ostrac::StringDictionary> ReadDictionary();

private:
    OSTRAC_REGISTRATION_ACCESS;

    ostrac::Array<uint8_t> mBuffer;
    int32_t mOffset = 0;
};
}  // namespace toolkit
