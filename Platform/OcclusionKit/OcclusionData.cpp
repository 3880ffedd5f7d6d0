// The occlusion data block: its writer and its checked loader.
#include "Platform/OcclusionKit/OcclusionData.h"

#include <cmath>
#include <cstring>

namespace OcclusionKit
{
namespace
{
// Sizes are counted from the 4-byte words written, not taken with sizeof, so struct padding cannot
// change the format: header 36 bytes, box 24, object 32, portal 36.
constexpr size_t kHeaderWords = 9;
constexpr size_t kHeaderSize = kHeaderWords * 4;
constexpr size_t kBoxSize = 6 * 4;
constexpr size_t kObjectSize = kBoxSize + 2 * 4;
constexpr size_t kPortalSize = kBoxSize + 3 * 4;

// The order is part of the format. The header array in WriteData lists its values in this same
// order, and LoadData indexes the words it read by these names.
enum HeaderWord : size_t
{
    kMagicWord,
    kVersionWord,
    kTotalSizeWord,
    kCellCountWord,
    kObjectCountWord,
    kPortalCountWord,
    kCellOffsetWord,
    kObjectOffsetWord,
    kPortalOffsetWord,
};

// Every field goes through Word, lowest byte first, so the block does not depend on the host's
// byte order: 0x01020304 becomes 04 03 02 01.
class BlockWriter
{
public:
    void Word(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    void Int(int32_t value) { Word(static_cast<uint32_t>(value)); }
    void Float(float value)
    {
        // The float's bit pattern is copied, not its value converted, so BlockReader::Float gets
        // back exactly the same bits.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        Word(bits);
    }
    void WriteBox(const Box& box)
    {
        for (float v : box.min)
            Float(v);
        for (float v : box.max)
            Float(v);
    }
    // Handed out as a mutable reference so that WriteData can move the buffer out once the last
    // record is in.
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Reads only inside the block; every read past its end fails the reader.
class BlockReader
{
public:
    BlockReader(const uint8_t* bytes, size_t size, size_t at) : m_Bytes(bytes), m_Size(size), m_At(at) {}
    uint32_t Word()
    {
        // The first test keeps the subtraction from wrapping, and comparing what remains avoids an
        // m_At + 4 that could overflow. With 2 bytes left the read fails and the position stays
        // put.
        if (m_At > m_Size || m_Size - m_At < 4)
        {
            // The flag is never cleared, so a caller may read a whole table, taking zeros past the
            // end, and ask Failed once afterwards.
            m_Failed = true;
            return 0;
        }
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_Bytes[m_At + static_cast<size_t>(i)]) << (8 * i);
        m_At += 4;
        return value;
    }
    int32_t Int() { return static_cast<int32_t>(Word()); }
    float Float()
    {
        const uint32_t bits = Word();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    Box ReadBox()
    {
        Box box{};
        for (float& v : box.min)
            v = Float();
        for (float& v : box.max)
            v = Float();
        return box;
    }
    bool Failed() const { return m_Failed; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_At;
    bool m_Failed = false;
};

// A box may be flat, with min equal to max on an axis. The finite tests are needed for NaN,
// because a comparison with NaN is false and would let it through the min and max test.
bool IsValidBox(const Box& box)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis]) || box.min[axis] > box.max[axis])
            return false;
    }
    return true;
}

// The table [offset, offset + count * recordSize) lies inside the block, after the header.
bool TableFits(uint32_t offset, uint32_t count, size_t recordSize, size_t blockSize)
{
    // An offset equal to the block size is allowed for an empty table: with no portals, WriteData
    // puts the portal offset exactly at the end.
    if (offset < kHeaderSize || offset > blockSize)
        return false;
    // The product is taken in 64 bits so that a huge count cannot wrap to a small size. The test
    // above keeps the subtraction from going below zero.
    return static_cast<uint64_t>(count) * recordSize <= blockSize - offset;
}

void Report(LoadOutcome* outcome, LoadOutcome why)
{
    if (outcome != nullptr)
        *outcome = why;
}

// Lets each refusal in LoadData set the outcome and return null in one statement. The outcome
// pointer may be null, in which case nothing is reported.
Tome* Refuse(LoadOutcome* outcome, LoadOutcome why)
{
    Report(outcome, why);
    return nullptr;
}
}  // namespace

// Lays the tables out without gaps after the header: cells, objects, portals. Two cells, one
// object and one portal put the objects at 36 + 48 = 84, the portals at 84 + 32 = 116 and the end
// at 116 + 36 = 152. Records are written as given; checking them is left to LoadData.
std::vector<uint8_t> WriteData(const DataDescription& description)
{
    const auto cellCount = static_cast<uint32_t>(description.cells.size());
    const auto objectCount = static_cast<uint32_t>(description.objects.size());
    const auto portalCount = static_cast<uint32_t>(description.portals.size());
    const auto cellOffset = static_cast<uint32_t>(kHeaderSize);
    const auto objectOffset = static_cast<uint32_t>(cellOffset + cellCount * kBoxSize);
    const auto portalOffset = static_cast<uint32_t>(objectOffset + objectCount * kObjectSize);
    const auto totalSize = static_cast<uint32_t>(portalOffset + portalCount * kPortalSize);

    BlockWriter writer;
    const uint32_t header[kHeaderWords] = {kDataMagic,  kDataVersion, totalSize,    cellCount,   objectCount,
                                           portalCount, cellOffset,   objectOffset, portalOffset};
    for (uint32_t word : header)
        writer.Word(word);
    for (const Box& cell : description.cells)
        writer.WriteBox(cell);
    for (const ObjectRecord& object : description.objects)
    {
        writer.WriteBox(object.bounds);
        writer.Int(object.cell);
        writer.Int(object.userValue);
    }
    for (const PortalRecord& portal : description.portals)
    {
        writer.WriteBox(portal.bounds);
        writer.Int(portal.cells[0]);
        writer.Int(portal.cells[1]);
        writer.Int(portal.userValue);
    }
    // Bytes returns a reference, so without the move the whole block would be copied.
    return std::move(writer.Bytes());
}

// Checks the header first, then that the tables fit, and only then allocates and reads records.
// The caller owns the returned tome and releases it with FreeData; a refusal returns null and
// leaves nothing allocated.
Tome* LoadData(const uint8_t* bytes, size_t size, LoadOutcome* outcome)
{
    if (bytes == nullptr || size == 0)
        return Refuse(outcome, LoadOutcome::kEmpty);
    BlockReader header(bytes, size, 0);
    uint32_t words[kHeaderWords] = {};
    for (uint32_t& word : words)
        word = header.Word();
    if (header.Failed() || words[kMagicWord] != kDataMagic)
        return Refuse(outcome, LoadOutcome::kUnreadable);
    // Tested before the sizes and counts, so a block of another version is reported as such even
    // when its other words would fail the checks below.
    if (words[kVersionWord] != kDataVersion)
        return Refuse(outcome, LoadOutcome::kOtherVersion);
    const uint32_t cellCount = words[kCellCountWord];
    const uint32_t objectCount = words[kObjectCountWord];
    const uint32_t portalCount = words[kPortalCountWord];
    // The total must match exactly, so a cut or padded block is refused. Counts are bounded before
    // they size any vector, and at least one cell is required because the bounds below start from
    // m_Cells[0].
    if (words[kTotalSizeWord] != size || cellCount == 0 || cellCount > kMaxCells || objectCount > kMaxObjects ||
        portalCount > kMaxPortals || !TableFits(words[kCellOffsetWord], cellCount, kBoxSize, size) ||
        !TableFits(words[kObjectOffsetWord], objectCount, kObjectSize, size) ||
        !TableFits(words[kPortalOffsetWord], portalCount, kPortalSize, size))
        return Refuse(outcome, LoadOutcome::kUnreadable);

    auto* tome = new Tome();
    // Each table gets its own reader at the offset the header names, so the tables are not assumed
    // to follow one another as WriteData lays them out.
    BlockReader cells(bytes, size, words[kCellOffsetWord]);
    tome->m_Cells.resize(cellCount);
    for (Box& cell : tome->m_Cells)
        cell = cells.ReadBox();
    BlockReader objects(bytes, size, words[kObjectOffsetWord]);
    tome->m_Objects.resize(objectCount);
    for (ObjectRecord& object : tome->m_Objects)
    {
        object.bounds = objects.ReadBox();
        object.cell = objects.Int();
        object.userValue = objects.Int();
    }
    BlockReader portals(bytes, size, words[kPortalOffsetWord]);
    tome->m_Portals.resize(portalCount);
    for (PortalRecord& portal : tome->m_Portals)
    {
        portal.bounds = portals.ReadBox();
        portal.cells[0] = portals.Int();
        portal.cells[1] = portals.Int();
        portal.userValue = portals.Int();
    }

    const auto isCell = [&](int32_t cell) {
        return cell >= 0 && static_cast<uint32_t>(cell) < cellCount;
    };
    bool valid = !cells.Failed() && !objects.Failed() && !portals.Failed();
    for (const Box& cell : tome->m_Cells)
        valid = valid && IsValidBox(cell);
    for (const ObjectRecord& object : tome->m_Objects)
        valid = valid && IsValidBox(object.bounds) && isCell(object.cell) && object.userValue >= 0;
    // A portal must join two different cells; otherwise its index would be entered twice in one
    // cell's list below.
    for (const PortalRecord& portal : tome->m_Portals)
        valid = valid && IsValidBox(portal.bounds) && isCell(portal.cells[0]) && isCell(portal.cells[1]) &&
                portal.cells[0] != portal.cells[1] && portal.userValue >= 0;
    if (!valid)
    {
        delete tome;
        return Refuse(outcome, LoadOutcome::kUnreadable);
    }

    // The tome keeps its own copy of the block, so this member does not rely on the caller's
    // buffer staying alive.
    tome->m_Bytes.assign(bytes, bytes + size);
    // Built only after validation, because the cell numbers index this vector unchecked. If portal
    // 0 joins cells 0 and 2, both lists get a 0; each list ends up in ascending portal order.
    tome->m_CellPortals.resize(cellCount);
    for (int index = 0; index < static_cast<int>(portalCount); ++index)
    {
        const PortalRecord& portal = tome->m_Portals[static_cast<size_t>(index)];
        tome->m_CellPortals[static_cast<size_t>(portal.cells[0])].push_back(index);
        tome->m_CellPortals[static_cast<size_t>(portal.cells[1])].push_back(index);
    }
    // Starting from a real cell, not a zero box, keeps the origin from being drawn into the
    // bounds.
    Box all = tome->m_Cells[0];
    for (const Box& cell : tome->m_Cells)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            all.min[axis] = std::fmin(all.min[axis], cell.min[axis]);
            all.max[axis] = std::fmax(all.max[axis], cell.max[axis]);
        }
    }
    // The sweep length is the diagonal of the box around all cells, so no segment between two
    // points in the cells is longer. Extents of 3, 4 and 12 give 9 + 16 + 144 = 169, hence 13.
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        squared += (all.max[axis] - all.min[axis]) * (all.max[axis] - all.min[axis]);
    tome->m_SweepLength = std::sqrt(squared);
    // Finite corners can still overflow here: an extent of 1e20 squares to 1e40, past the range of
    // a float, and the block is refused.
    if (!std::isfinite(tome->m_SweepLength))
    {
        delete tome;
        return Refuse(outcome, LoadOutcome::kUnreadable);
    }
    Report(outcome, LoadOutcome::kLoaded);
    return tome;
}

// Accepts null, for which delete does nothing, so the result of a refused load may be passed in.
void FreeData(const Tome* tome) { delete tome; }
}  // namespace OcclusionKit
