/*
 * Turns cells, short texts and whole tables into big-endian fields on a BitStream and back.
 * SerializeTable writes the columns and then the rows, and DeserializeTable reads them in the same
 * order. Counts and lengths go ahead of what they count, so a reader can weigh them against the
 * unread bits before it allocates. A failed read does not rewind the stream's cursor.
 */
#include "Platform/NetworkKit/DataTable.h"

#include <algorithm>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Core/Assert.h"

namespace RakNet
{
namespace
{
// The fewest bits a value-less cell and a row without cells take, which
// bound the counts a stream can honestly claim.
constexpr uint32_t kEmptyCellBits = 8;
constexpr uint32_t kRowIdBits = 32;

bool ReadCellBytes(BitStream& stream, uint32_t length, std::string& bytes)
{
    // Compared in bytes, so the multiplication by 8 below cannot overflow and a huge claimed
    // length fails before the resize allocates for it.
    if (length > stream.GetNumberOfUnreadBits() / 8)
        return false;
    bytes.resize(length);
    return length == 0 || stream.ReadBits(reinterpret_cast<unsigned char*>(bytes.data()), length * 8);
}
}  // namespace

void WriteShortText(BitStream& stream, const std::string& text)
{
    MOXEL_ASSERT(text.size() <= UINT16_MAX);
    stream.WriteBigEndian(static_cast<uint16_t>(text.size()));
    stream.WriteBits(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()) * 8);
}

bool ReadShortText(BitStream& stream, std::string& text)
{
    uint16_t length = 0;
    return stream.ReadBigEndian(length) && ReadCellBytes(stream, length, text);
}

void WriteDataCell(BitStream& stream, const DataCell& cell)
{
    // The low seven bits hold the type and the top bit says a value follows: text with a value is
    // 0x81, a numeric cell without one 0x00.
    stream.WriteBigEndian(static_cast<uint8_t>(static_cast<uint8_t>(cell.type) | (cell.hasValue ? 0x80 : 0)));
    if (!cell.hasValue)
        return;
    if (cell.type == DataCellType::kNumeric)
    {
        stream.WriteBigEndian(cell.number);
        return;
    }
    stream.WriteBigEndian(static_cast<uint32_t>(cell.data.size()));
    stream.WriteBits(reinterpret_cast<const unsigned char*>(cell.data.data()),
                     static_cast<uint32_t>(cell.data.size()) * 8);
}

bool ReadDataCell(BitStream& stream, DataCell& cell)
{
    uint8_t head = 0;
    if (!stream.ReadBigEndian(head))
        return false;
    const uint8_t type = head & 0x7F;
    if (type > static_cast<uint8_t>(DataCellType::kBytes))
        return false;
    cell = DataCell{static_cast<DataCellType>(type), (head & 0x80) != 0, 0.0, {}};
    if (!cell.hasValue)
        return true;
    if (cell.type == DataCellType::kNumeric)
        return stream.ReadBigEndian(cell.number);
    uint32_t length = 0;
    return stream.ReadBigEndian(length) && ReadCellBytes(stream, length, cell.data);
}

void SerializeTable(const DataTable& table, BitStream& stream)
{
    MOXEL_ASSERT(table.columns.size() <= UINT16_MAX);
    stream.WriteBigEndian(static_cast<uint16_t>(table.columns.size()));
    for (const DataColumn& column : table.columns)
    {
        stream.WriteBigEndian(static_cast<uint8_t>(column.type));
        WriteShortText(stream, column.name);
    }
    stream.WriteBigEndian(static_cast<uint32_t>(table.rows.size()));
    for (const DataRow& row : table.rows)
    {
        // No cell count is written per row; the reader takes one cell per column, so a row of
        // another width would shift everything after it.
        MOXEL_ASSERT(row.cells.size() == table.columns.size());
        stream.WriteBigEndian(row.rowId);
        for (const DataCell& cell : row.cells)
            WriteDataCell(stream, cell);
    }
}

bool DeserializeTable(BitStream& stream, DataTable& table)
{
    // Rows and columns gather in a local that is moved out last, so an early return leaves the
    // caller's table empty.
    table = {};
    DataTable read;
    uint16_t columnCount = 0;
    if (!stream.ReadBigEndian(columnCount))
        return false;
    // The smallest column takes 24 bits, a type byte and a two-byte length, so a claim of 65535
    // columns with 240 bits left reserves only 10.
    read.columns.reserve(std::min<uint32_t>(columnCount, stream.GetNumberOfUnreadBits() / 24));
    for (uint16_t i = 0; i < columnCount; ++i)
    {
        uint8_t type = 0;
        DataColumn column;
        if (!stream.ReadBigEndian(type) || type > static_cast<uint8_t>(DataCellType::kBytes) ||
            !ReadShortText(stream, column.name))
            return false;
        column.type = static_cast<DataCellType>(type);
        read.columns.push_back(std::move(column));
    }
    uint32_t rowCount = 0;
    if (!stream.ReadBigEndian(rowCount))
        return false;
    // With three columns a row takes at least 32 + 3 * 8 = 56 bits, so 100 unread bits allow one
    // row and a claim of two fails before the resize.
    const uint64_t rowBits = kRowIdBits + static_cast<uint64_t>(columnCount) * kEmptyCellBits;
    if (rowCount > stream.GetNumberOfUnreadBits() / rowBits)
        return false;
    read.rows.resize(rowCount);
    for (DataRow& row : read.rows)
    {
        if (!stream.ReadBigEndian(row.rowId))
            return false;
        row.cells.resize(columnCount);
        for (DataCell& cell : row.cells)
            if (!ReadDataCell(stream, cell))
                return false;
    }
    table = std::move(read);
    return true;
}
}  // namespace RakNet
