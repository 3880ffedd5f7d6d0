// DataTable: the rows of the kit's lightweight database and the stream form
// its requests and replies carry them in. A cell is numeric (a double),
// text or bytes, or holds no value; a row has an identifier and one cell per
// column. Reading checks every count and length against the bits left, so a
// table from the network that ends early or claims more than it holds fails
// the read and leaves nothing half-filled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RakNet
{
class BitStream;

enum class DataCellType : uint8_t
{
    kNumeric = 0,
    kText = 1,
    kBytes = 2,
};

struct DataCell
{
    DataCellType type = DataCellType::kNumeric;
    bool hasValue = false;
    double number = 0.0;
    // Text or bytes, as they are (no terminator).
    std::string data;

    static DataCell Numeric(double value) { return {DataCellType::kNumeric, true, value, {}}; }
    static DataCell Text(std::string value) { return {DataCellType::kText, true, 0.0, std::move(value)}; }
    static DataCell Bytes(std::string value) { return {DataCellType::kBytes, true, 0.0, std::move(value)}; }
    friend bool operator==(const DataCell&, const DataCell&) = default;
};

// One cell of a row update, named by its column.
struct DataCellUpdate
{
    std::string columnName;
    DataCell cell;
    friend bool operator==(const DataCellUpdate&, const DataCellUpdate&) = default;
};

struct DataColumn
{
    std::string name;
    DataCellType type = DataCellType::kNumeric;
    friend bool operator==(const DataColumn&, const DataColumn&) = default;
};

struct DataRow
{
    uint32_t rowId = 0;
    std::vector<DataCell> cells;
    friend bool operator==(const DataRow&, const DataRow&) = default;
};

struct DataTable
{
    std::vector<DataColumn> columns;
    // Each row holds one cell per column.
    std::vector<DataRow> rows;
    friend bool operator==(const DataTable&, const DataTable&) = default;
};

void WriteDataCell(BitStream& stream, const DataCell& cell);
bool ReadDataCell(BitStream& stream, DataCell& cell);
// A text of at most 65535 bytes, its uint16 length first.
void WriteShortText(BitStream& stream, const std::string& text);
bool ReadShortText(BitStream& stream, std::string& text);

void SerializeTable(const DataTable& table, BitStream& stream);
// False, with table emptied, for a malformed table.
bool DeserializeTable(BitStream& stream, DataTable& table);
}  // namespace RakNet
