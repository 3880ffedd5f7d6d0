// OcclusionData: the kit's occlusion data. A scene is cut into cells
// (boxes); each static object belongs to one cell; portals (boxes) join two
// cells. Objects and portals carry a user value, which the engine uses to
// find their renderer or portal component. The data is written as one
// little-endian block (a header of counts and offsets, then the three
// tables); the loader checks every count, offset and index against the
// block and its tables before it accepts the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OcclusionKit
{
constexpr uint32_t kDataMagic = 0x4C43434Fu;  // "OCCL"
constexpr uint32_t kDataVersion = 1;
// The queries keep their cell work in a fixed block of working memory.
constexpr int kMaxCells = 4096;
constexpr int kMaxObjects = 1 << 20;
constexpr int kMaxPortals = 1 << 16;

struct Box
{
    float min[3];
    float max[3];
};

struct ObjectRecord
{
    Box bounds;
    int32_t cell;
    int32_t userValue;
};

struct PortalRecord
{
    Box bounds;
    int32_t cells[2];
    int32_t userValue;
};

struct DataDescription
{
    std::vector<Box> cells;
    std::vector<ObjectRecord> objects;
    std::vector<PortalRecord> portals;
};

enum class LoadOutcome
{
    kLoaded,
    kEmpty,
    // Truncated, inconsistent or out-of-range contents.
    kUnreadable,
    // Another format version.
    kOtherVersion,
};

// The loaded data: the block as given, its tables, and per cell the portals that touch it.
class Tome
{
public:
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
    int GetObjectCount() const { return static_cast<int>(m_Objects.size()); }
    int GetPortalCount() const { return static_cast<int>(m_Portals.size()); }
    const Box& GetCell(int index) const { return m_Cells[static_cast<size_t>(index)]; }
    const ObjectRecord& GetObject(int index) const { return m_Objects[static_cast<size_t>(index)]; }
    const PortalRecord& GetPortal(int index) const { return m_Portals[static_cast<size_t>(index)]; }
    const std::vector<int>& GetCellPortals(int cell) const { return m_CellPortals[static_cast<size_t>(cell)]; }
    // How far a shadow caster's box is swept along a light: the diagonal of all cells.
    float GetSweepLength() const { return m_SweepLength; }

private:
    friend Tome* LoadData(const uint8_t* bytes, size_t size, LoadOutcome* outcome);
    std::vector<uint8_t> m_Bytes;
    std::vector<Box> m_Cells;
    std::vector<ObjectRecord> m_Objects;
    std::vector<PortalRecord> m_Portals;
    std::vector<std::vector<int>> m_CellPortals;
    float m_SweepLength = 0.0f;
};

// The block of the description; the description must be valid (the
// writer's callers check what they put in with the loader).
std::vector<uint8_t> WriteData(const DataDescription& description);
// Null unless the whole block is consistent; the outcome says why.
Tome* LoadData(const uint8_t* bytes, size_t size, LoadOutcome* outcome = nullptr);
void FreeData(const Tome* tome);
}  // namespace OcclusionKit
