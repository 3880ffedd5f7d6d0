// BuiltinResources: the process-wide table of the engine's own resources in
// the built-in resource file (error and GUI shaders, the default font,
// primitive meshes, the default GUI skin). Engine code takes its defaults
// from it by class and name; each object is read on its first request.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Support/CoreString.h"

class Object;

struct BuiltinResourceRow
{
    const char* name;
    // -1 when the class was not registered.
    int32_t classID;
    int64_t fileID;
    int32_t instanceID;
};

class BuiltinResources
{
public:
    using RowList = std::vector<BuiltinResourceRow, stl_allocator<BuiltinResourceRow, kMemResourceId>>;

    // Reserves an instance ID per row of the engine's table and sorts the
    // rows; reads nothing.
    void Initialize();
    // Appends one row; the name must outlive the table.
    int32_t RegisterResource(int64_t fileID, const char* name, const char* className);
    // The object of the exact (class, name) row, read on first use. Any miss
    // logs "The resource <name> could not be loaded from the resource file!".
    Object* GetResource(int32_t classID, std::string_view name);
    // The row's instance ID, 0 when there is none; loads nothing.
    int32_t GetResourceInstanceID(int32_t classID, std::string_view name) const;
    // Destroys the table's objects that are in memory and forgets the rows.
    void DestroyLoadedResources();

    const RowList& GetRows() const { return m_Rows; }
    const CoreString& GetResourcePath() const { return m_ResourcePath; }
    bool GetAllowAll() const { return m_AllowAll; }

private:
    const BuiltinResourceRow* FindRow(int32_t classID, std::string_view name) const;

    RowList m_Rows;
    CoreString m_ResourcePath;
    // Until Initialize only the few resources needed before it are served.
    bool m_AllowAll = false;
};

// The table; it exists from the static initialisations on.
BuiltinResources& GetBuiltinResources();
// Graphics start-up: BuiltinResources::Initialize on the table.
void InitializeBuiltinResources();
// The static initialisation and clean-up pair of the table.
void CreateBuiltinResources();
void DestroyBuiltinResources();
