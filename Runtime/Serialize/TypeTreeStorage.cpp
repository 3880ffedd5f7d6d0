// Choice of the stored type-tree form by file version.
#include "Runtime/Serialize/TypeTreeStorage.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeFormats.h"

// Version 11 falls between the two blob ranges: 10 and 12 give true, while 9 and 11 give false.
// Reading and writing both choose by this test, so they agree on the form.
bool IsBlobTypeTreeFormat(int fileVersion)
{
    return fileVersion == 10 || fileVersion >= 12;
}

void ReportInvalidTypeTree()
{
    LogError("Fatal error while reading file. Header is invalid!");
}

bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swapped)
{
    // The nested reader fills the root and appends to it, so nodes left from an earlier tree would
    // mix with the new ones.
    tree.Reset();
    StoredByteReader reader(cursor, end, swapped);
    const bool read = IsBlobTypeTreeFormat(fileVersion) ? ReadTypeTreeBlob(tree, reader)
                                                        : ReadTypeTreeNested(tree, reader, fileVersion);
    if (!read)
    {
        tree.Reset();
        return false;
    }
    // The caller's cursor moves only on success; after a failure it still points at the start of
    // the tree.
    cursor = reader.GetCursor();
    return true;
}

void WriteTypeTree(const TypeTree& tree, DynamicArray<uint8_t>& out, int fileVersion, bool swapped)
{
    if (IsBlobTypeTreeFormat(fileVersion))
        WriteTypeTreeBlob(tree, out, swapped);
    else
        WriteTypeTreeNested(tree, out, fileVersion, swapped);
}
