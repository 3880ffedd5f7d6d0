// Fuzz target: a raw header block as WWW.ParseHTTPHeaderString reads it,
// then the charset choice on its content type: the name is looked up only
// in the fixed table of encodings, and the log line made of an unknown name
// holds no control byte and stays short. Selector bit 0 prefixes a
// content-type line, so mutations reach the charset rules.
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Managed/Engine/WWWHeaderText.h"
#include "Platform/ScriptRuntime/TextEncoding.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::string bytes = (input.selector & 1) != 0 ? "Content-Type: text/plain; charset=" : "";
    bytes.append(reinterpret_cast<const char*>(input.bytes), input.size);
    for (const auto& [key, value] : ParseHTTPHeaderLines(bytes))
    {
        FuzzCheck(key.find_first_of("\r\nabcdefghijklmnopqrstuvwxyz") == std::string::npos);
        if (key != "CONTENT-TYPE")
            continue;
        const std::optional<std::string> name = CharsetNameFromContentType(value);
        if (!name)
            continue;
        FuzzCheck(name->find(';') == std::string::npos);
        if (ostrac::Encoding::KindForName(*name))
            continue;
        const std::string logged = EncodingNameForLog(*name);
        FuzzCheck(logged.size() <= 4 * kLoggedEncodingNameLength);
        for (char c : logged)
            FuzzCheck(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
}
