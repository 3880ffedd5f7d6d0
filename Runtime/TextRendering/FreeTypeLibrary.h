// The process's one FreeType library, made over the engine's allocator under
// the label "Font" so every FreeType allocation is counted, and the one
// bitmap that glyph images other than 8-bit grey are converted into.
#pragma once

struct FT_LibraryRec_;
struct FT_Bitmap_;

// Makes the library once (from the font class's initialise callback); a failure
// is logged and leaves no library. Later calls do nothing.
void InitFreeTypeLibrary();
// Releases the conversion bitmap and the library (from the font class's cleanup).
void CleanupFreeTypeLibrary();
// The library, made on first use when the font class has not started it;
// null when it could not be made.
FT_LibraryRec_* GetFreeTypeLibrary();
// Grows with every cleanup: a face opened under an older generation was
// closed with its library and must not be used or closed again.
int GetFontSystemGeneration();
// The bitmap as 8-bit coverage, rows top to bottom: the bitmap itself when
// it already is, else the shared conversion bitmap (valid until the next
// conversion), with fewer than 256 grey levels scaled to 0..255. Null when
// the conversion fails.
const FT_Bitmap_* ToGreyBitmap(const FT_Bitmap_& bitmap);
