// The engine's built-in shader parameter names: four fixed tables (per-draw
// matrices, built-in matrices, vectors, textures) with their indices, and a
// name lookup built from them plus the alias names older shaders use.
//
// The lookup has one owner no matter how many subsystems use it: each user
// calls InitBuiltinNameLookup once when it starts and CleanupBuiltinNameLookup
// once when it stops; the lookup is built by the first and freed by the last.
#pragma once

enum BuiltinInstanceMatrix : int
{
    kBuiltinInstanceMatrixCount = 7
};

enum BuiltinMatrix : int
{
    kBuiltinMatrixCount = 17
};

enum BuiltinVector : int
{
    kBuiltinVectorCount = 180
};

enum BuiltinTexture : int
{
    kBuiltinTextureCount = 24
};

// Property IDs of built-in names carry their table in the top two bits.
constexpr int kBuiltinVectorPropertyTag = 0x40000000;
constexpr int kBuiltinMatrixPropertyTag = static_cast<int>(0x80000000u);
constexpr int kBuiltinTexturePropertyTag = static_cast<int>(0xC0000000u);

void InitBuiltinNameLookup();
void CleanupBuiltinNameLookup();
bool IsBuiltinNameLookupBuilt();

// True with the name's index (when index is not null); false, index untouched,
// for a name the table does not know or while the lookup is not built.
bool FindBuiltinInstanceMatrix(const char* name, int* index);
bool FindBuiltinVector(const char* name, int* index);
bool FindBuiltinMatrix(const char* name, int* index);
bool FindBuiltinTexture(const char* name, int* index);

// The name at the index; the index equal to the table's count, and any index
// outside the table, give "". Usable without the lookup.
const char* GetBuiltinInstanceMatrixName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinTextureName(int index);
