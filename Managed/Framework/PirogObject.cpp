/*
 * Converts a record's fields to XML text and back, and keeps a hash of that text. Init sets text
 * and hash together, while GetXML renews only the text. The hash then lags until RefreshCode, and
 * that gap is how the store notices a change.
 */
#include "Managed/Framework/PirogObject.h"

#include <string>

#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/FieldCopy.h"
#include "Platform/ScriptRuntime/XmlSerializer.h"

namespace Tollfen
{
namespace
{
constexpr char16_t kProducedEncoding[] = u"encoding=\"utf-16\"";
constexpr char16_t kStoredEncoding[] = u"encoding=\"utf-8\"";
}  // namespace

void PirogObject::Init(const ostrac::Ref<ostrac::String>& xml)
{
    ostrac::Ref<ostrac::Object> read = ostrac::XmlSerializer::Deserialize(GetClass(), xml.Get());
    ostrac::CopyInstanceFields(GetClass(), read.Get(), this);
    // Must follow the field copy, which covers _xml and _code as well and would overwrite values
    // set earlier.
    _xml = xml;
    _code = HashText(xml.Get());
}

ostrac::Ref<ostrac::String> PirogObject::GetXML()
{
    ostrac::Ref<ostrac::String> produced = ostrac::XmlSerializer::Serialize(this);
    std::u16string text(produced->GetChars(), static_cast<size_t>(produced->GetLength()));
    const std::u16string from(kProducedEncoding);
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at))
    {
        text.replace(at, from.size(), kStoredEncoding);
        // Moves past the inserted text, so the search resumes behind it.
        at += std::char_traits<char16_t>::length(kStoredEncoding);
    }
    _xml = ostrac::String::CreateUtf16(text.data(), static_cast<int32_t>(text.size()));
    return _xml;
}

ostrac::Ref<ostrac::String> PirogObject::GetCode() const
{
    return ostrac::String::Create(std::to_string(_code).c_str());
}

void PirogObject::RefreshCode() { _code = HashText(_xml.Get()); }

int32_t PirogObject::HashText(const ostrac::String* text)
{
    uint32_t hash = 0;
    if (text != nullptr)
    {
        // "ab" gives 97, then 97 * 31 + 98 = 3105; null and empty text both give 0. Unsigned
        // arithmetic makes the wrap-around well defined.
        for (int32_t i = 0; i < text->GetLength(); ++i)
            hash = hash * 31u + static_cast<uint32_t>(text->GetChars()[i]);
    }
    return static_cast<int32_t>(hash);
}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::PirogObject, ostrac::Object) { OSTRAC_FIELDS(_xml, _code).Private(); }
TOLLFEN_CLASS(Tollfen::MarlConfig, Tollfen::PirogObject) {}
TOLLFEN_CLASS(Tollfen::MarlProfile, Tollfen::PirogObject) {}
