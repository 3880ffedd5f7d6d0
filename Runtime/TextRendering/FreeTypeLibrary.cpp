// The FreeType library over the engine's allocator and the shared
// conversion bitmap.
#include "Runtime/TextRendering/FreeTypeLibrary.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Runs one FreeType library whose allocations go through the engine's labelled allocator, and
// turns glyph bitmaps into 8-bit grey. The state sits in one FontSystem that InitFreeTypeLibrary
// fills, GetFreeTypeLibrary fills on demand and CleanupFreeTypeLibrary resets. The generation
// counter lies outside that struct, so it survives the reset and lets holders of old faces notice
// it. ToGreyBitmap uses the library only for bitmaps that need converting.
constexpr size_t kFreeTypeAlignment = 16;
constexpr int kGreyLevels = 256;
constexpr FT_Int kConversionAlignment = 4;

struct FontSystem
{
    bool initialized = false;
    FT_Memory memory = nullptr;
    FT_Library library = nullptr;
    bool bitmapInitialized = false;
    FT_Bitmap bitmap{};
};

FontSystem& System()
{
    static FontSystem system;
    return system;
}

int g_Generation = 0;

void* FreeTypeAlloc(FT_Memory, long size)
{
    return LabelAlloc(static_cast<size_t>(size), kFreeTypeAlignment, kMemFontId);
}

void FreeTypeFree(FT_Memory, void* block) { LabelFree(block, kMemFontId); }

void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block)
{
    return LabelRealloc(block, static_cast<size_t>(newSize), kFreeTypeAlignment, kMemFontId);
}
}  // namespace

void InitFreeTypeLibrary()
{
    FontSystem& system = System();
    if (system.initialized)
        return;
    // Set before anything can fail, so a failed start is logged once and not tried again until a
    // cleanup resets the flag.
    system.initialized = true;
    auto* memory = static_cast<FT_Memory>(LabelAlloc(sizeof(FT_MemoryRec_), alignof(FT_MemoryRec_), kMemFontId));
    if (memory == nullptr)
    {
        LogError("FT_Init_FreeType: cannot allocate memory manager");
        LogError("Could not initialize FreeType");
        return;
    }
    memory->user = nullptr;
    memory->alloc = &FreeTypeAlloc;
    memory->free = &FreeTypeFree;
    memory->realloc = &FreeTypeRealloc;
    FT_Library library = nullptr;
    if (FT_New_Library(memory, &library) != 0)
    {
        LabelFree(memory, kMemFontId);
        LogError("Could not initialize FreeType");
        return;
    }
    // FT_New_Library registers no modules, so without this call the library could open no font
    // format.
    FT_Add_Default_Modules(library);
    system.memory = memory;
    system.library = library;
}

void CleanupFreeTypeLibrary()
{
    FontSystem& system = System();
    // Teardown runs in reverse order of need: the bitmap is freed through the library, and the
    // library through the memory record, which therefore goes last.
    if (system.bitmapInitialized)
        FT_Bitmap_Done(system.library, &system.bitmap);
    if (system.library != nullptr)
        FT_Done_Library(system.library);
    if (system.memory != nullptr)
        LabelFree(system.memory, kMemFontId);
    system = FontSystem();
    ++g_Generation;
}

int GetFontSystemGeneration() { return g_Generation; }

FT_LibraryRec_* GetFreeTypeLibrary()
{
    InitFreeTypeLibrary();
    return System().library;
}

const FT_Bitmap_* ToGreyBitmap(const FT_Bitmap_& bitmap)
{
    // FreeType can deliver grey bitmaps with fewer levels, so the pixel mode alone does not prove
    // a 0 to 255 range.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == kGreyLevels)
        return &bitmap;
    FontSystem& system = System();
    if (system.library == nullptr)
        return nullptr;
    if (!system.bitmapInitialized)
    {
        FT_Bitmap_Init(&system.bitmap);
        system.bitmapInitialized = true;
    }
    FT_Bitmap& converted = system.bitmap;
    if (FT_Bitmap_Convert(system.library, &bitmap, &converted, kConversionAlignment) != 0)
        return nullptr;
    if (converted.num_grays != kGreyLevels && converted.num_grays > 1)
    {
        // With 4 levels the scale is 85, so 0, 1, 2, 3 become 0, 85, 170, 255; a 1-bit image has 2
        // levels and its 1 becomes 255.
        const float scale = 1.0f / static_cast<float>(converted.num_grays - 1) * 255.0f;
        const size_t bytes = static_cast<size_t>(converted.rows) * static_cast<size_t>(converted.pitch);
        for (size_t i = 0; i < bytes; ++i)
        {
            // A damaged strike can hold levels above its own count.
            const float level = std::min(static_cast<float>(converted.buffer[i]) * scale, 255.0f);
            converted.buffer[i] = static_cast<unsigned char>(level);
        }
    }
    return &converted;
}
