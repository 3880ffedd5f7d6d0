// Copying and moving files and directory trees, within a handler and across
// handlers.
#pragma once

class FileEntry;

// Replaces the destination with a copy of the source. The source must exist,
// and the destination may be neither the source nor inside it. The copy is
// made under a temporary name beside the destination and renamed over it,
// so a failure leaves the destination as it was. Links to directories inside
// a copied tree are skipped with a warning, never followed.
bool CopyFileOrDirectory(FileEntry& source, FileEntry& destination);

// A rename within the handler when it can; otherwise a copy and then the
// deletion of the source.
bool MoveFileOrDirectory(FileEntry& source, FileEntry& destination);

// Streams one file's bytes into a destination opened for writing, in chunks
// of at most 65,536 bytes; true only when every byte arrived and the
// destination closed cleanly. A source that ends early fails the copy.
bool CopyFileContents(FileEntry& source, FileEntry& destination);
