// The managed WWWForm.
#include "Managed/Engine/WWWForm.h"

#include <string>
#include <vector>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Random.h"
#include "Managed/Engine/WWWTranscoder.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Array;
using ostrac::Ref;
using ostrac::String;

// Draws 0-9, A-Z and a-z with equal chances: 62 values mapped past the
// punctuation between the digits and the letters.
uint8_t BoundaryCharacter()
{
    int32_t v = Random::Range(48, 110);
    if (v >= 58)
        v += 7;
    // This tests the value already shifted above: a draw of 84 becomes 91 and then 97 ('a'), while
    // 83 stops at 90 ('Z'). The highest draw, 109, ends at 122 ('z').
    if (v >= 91)
        v += 6;
    return static_cast<uint8_t>(v);
}

void Append(std::vector<uint8_t>& stream, const Array<uint8_t>& bytes)
{
    for (int32_t i = 0; i < bytes.Length(); ++i)
        stream.push_back(bytes[i]);
}
}  // namespace

Ref<WWWForm> WWWForm::Create()
{
    Ref<WWWForm> form = ostrac::New<WWWForm>();
    form->Construct();
    return form;
}

void WWWForm::Construct()
{
    // These four lists run in parallel: index i in each describes one and the same field, so an
    // entry must be added to all four together.
    formData = ostrac::List<Array<uint8_t>>::Create();
    fieldNames = ostrac::List<Ref<String>>::Create();
    fileNames = ostrac::List<Ref<String>>::Create();
    types = ostrac::List<Ref<String>>::Create();
    // Each of the 40 characters takes one draw from the shared random sequence, so changing their
    // number or moving them shifts every later result drawn from it.
    boundary = Array<uint8_t>::Create(kBoundaryLength);
    for (int32_t i = 0; i < kBoundaryLength; ++i)
        boundary[i] = BoundaryCharacter();
}

void WWWForm::AddField(const Ref<String>& fieldName, const Ref<String>& value)
{
    AddField(fieldName, value, ostrac::Encoding::UTF8().Get());
}

void WWWForm::AddField(const Ref<String>& fieldName, const Ref<String>& value, ostrac::Encoding* e)
{
    // The check stands before the first Add, so a null encoding leaves all four lists at equal
    // length.
    if (e == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>("Object reference not set to an instance of an object");
    fieldNames->Add(Ref<String>(fieldName));
    fileNames->Add(nullptr);
    // The value is turned into bytes here with the caller's encoding, while the name stays text
    // until data() encodes it as UTF-8, whatever e is.
    formData->Add(e->GetBytes(value.Get()));
    const std::string webName = e->get_WebName()->ToUtf8().c_str();
    types->Add(String::Create(("text/plain; charset=\"" + webName + "\"").c_str()));
}

void WWWForm::AddField(const Ref<String>& fieldName, int32_t i)
{
    // The text has no grouping or padding: -5 is stored as "-5".
    AddField(fieldName, String::Create(std::to_string(i).c_str()).Get());
}

Ref<ostrac::StringDictionary> WWWForm::headers() const
{
    // A new dictionary is built on each call, so a caller can add headers to it without changing
    // the form.
    Ref<ostrac::StringDictionary> result = ostrac::StringDictionary::Create();
    result->set_Item(String::Create("Content-Type"), String::Create("application/x-www-form-urlencoded"));
    return result;
}

Array<uint8_t> WWWForm::data() const
{
    std::vector<uint8_t> stream;
    // This is a starting capacity and not a limit; a longer form makes the vector grow.
    stream.reserve(1024);
    const ostrac::Ref<ostrac::Encoding> utf8 = ostrac::Encoding::UTF8();
    for (int32_t i = 0; i < formData->Count(); ++i)
    {
        const Array<uint8_t> name = WWWTranscoder::URLEncode(utf8->GetBytes((*fieldNames)[i].Get()));
        const Array<uint8_t> value = WWWTranscoder::URLEncode((*formData)[i]);
        // The separator goes before every pair but the first, so none trails. URLEncode has
        // already escaped any '&' or '=' inside names and values: a = "1 2" and b = "x&y" give
        // a=1+2&b=x%26y.
        if (i > 0)
            stream.push_back('&');
        Append(stream, name);
        stream.push_back('=');
        Append(stream, value);
    }
    return ostrac::ToByteArray(stream);
}

struct WWWFormAccess
{
    // WWWForm names this struct as a friend, which is what lets it take the address of the private
    // Construct.
    static void Describe(ostrac::ClassBuilder<WWWForm>& klass)
    {
        klass.Field("formData", &WWWForm::formData).Private();
        klass.Field("fieldNames", &WWWForm::fieldNames).Private();
        klass.Field("fileNames", &WWWForm::fileNames).Private();
        klass.Field("types", &WWWForm::types).Private();
        klass.Field("boundary", &WWWForm::boundary).Private();
        klass.Field("containsFiles", &WWWForm::containsFiles).Private();
        klass.Constructor(&WWWForm::Construct);
    }
};
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::WWWForm, ostrac::Object) { ::MoxelEngine::WWWFormAccess::Describe(klass); }
