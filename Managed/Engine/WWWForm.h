// MoxelEngine.WWWForm: named text fields for an HTTP POST, encoded as
// application/x-www-form-urlencoded. Making a form draws its 40-character
// boundary from the engine's shared random sequence (40 draws).
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TextEncoding.h"

namespace MoxelEngine
{
class WWWForm : public ostrac::Object
{
public:
    static constexpr int32_t kBoundaryLength = 40;

    static ostrac::Ref<WWWForm> Create();

    // The value as UTF-8.
    void AddField(const ostrac::Ref<ostrac::String>& fieldName, const ostrac::Ref<ostrac::String>& value);
    void AddField(const ostrac::Ref<ostrac::String>& fieldName, const ostrac::Ref<ostrac::String>& value,
                  ostrac::Encoding* e);
    // The decimal text of i, as UTF-8.
    void AddField(const ostrac::Ref<ostrac::String>& fieldName, int32_t i);
    // One entry: "Content-Type" = "application/x-www-form-urlencoded".
    ostrac::Ref<ostrac::StringDictionary> headers() const;
    // name=value pairs joined by '&', both URL-encoded, the name as UTF-8.
    ostrac::Array<uint8_t> data() const;

    ostrac::Ref<ostrac::List<ostrac::Array<uint8_t>>> formData;
    ostrac::Ref<ostrac::List<ostrac::Ref<ostrac::String>>> fieldNames;
    // One null per field: no field carries a file.
    ostrac::Ref<ostrac::List<ostrac::Ref<ostrac::String>>> fileNames;
    ostrac::Ref<ostrac::List<ostrac::Ref<ostrac::String>>> types;
    ostrac::Array<uint8_t> boundary;
    bool containsFiles = false;

private:
    friend struct WWWFormAccess;
    void Construct();
};
}  // namespace MoxelEngine
