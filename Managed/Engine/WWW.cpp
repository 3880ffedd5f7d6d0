// The managed WWW: its internal calls, header flattening and parsing, and
// the charset choice for text.
#include "Managed/Engine/WWW.h"

#include <string>
#include <string_view>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelException.h"
#include "Managed/Engine/WWWHeaderText.h"
#include "Managed/Engine/WWWTranscoder.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/WWWCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Array;
using ostrac::Ref;
using ostrac::String;

// Drives a web request through the engine's internal calls, with the script object as the handle
// passed to each. Creation turns any headers into a flat array and starts the request through
// InitWWW; the getters then ask the engine anew, as nothing of the response is kept here. Reading
// text joins several steps: the done check, the body bytes, the response headers, the charset
// found in them, and the decoding. Dispose and the finalizer both end in DestroyWWW.
constexpr char kNotFinishedMessage[] = "WWW is not finished downloading yet";
constexpr char kNotReadyMessage[] = "WWW is not ready downloading yet";
constexpr char kContentTypeKey[] = "CONTENT-TYPE";

Ref<String> Text(std::string_view utf8) { return String::Create(utf8.data(), utf8.size()); }

void ThrowMoxelException(const char* message) { ostrac::Throw(MoxelException::Create(message)); }
}  // namespace

Ref<WWW> WWW::Create(const Ref<String>& url)
{
    // The object must exist before InitWWW, which hands it to the engine as the receiver.
    Ref<WWW> request = ostrac::New<WWW>();
    request->InitWWW(url, nullptr, nullptr);
    return request;
}

Ref<WWW> WWW::Create(const Ref<String>& url, WWWForm* form)
{
    // Checked before the allocation, so a null form leaves no request object behind.
    if (form == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>("Object reference not set to an instance of an object");
    Ref<WWW> request = ostrac::New<WWW>();
    const Array<Ref<String>> flattened = FlattenedHeadersFrom(form->headers().Get());
    request->InitWWW(url, form->data(), flattened);
    return request;
}

Ref<WWW> WWW::Create(const Ref<String>& url, const Array<uint8_t>& postData, ostrac::StringDictionary* headers)
{
    Ref<WWW> request = ostrac::New<WWW>();
    request->InitWWW(url, postData, FlattenedHeadersFrom(headers));
    return request;
}

void WWW::InitWWW(const Ref<String>& url, const Array<uint8_t>& postData, const Array<Ref<String>>& iHeaders)
{
    Calls::WWW::InitWWW(this, url.Get(), postData.GetObject(), iHeaders.GetObject());
}

Array<Ref<String>> WWW::FlattenedHeadersFrom(const ostrac::StringDictionary* headers)
{
    if (headers == nullptr)
        return nullptr;
    // Two slots for each entry: three headers need six elements.
    Array<Ref<String>> flattened = Array<Ref<String>>::Create(2 * headers->get_Count());
    int32_t i = 0;
    for (const auto& [key, value] : headers->Entries())
    {
        // One null key or value raises for the whole set, before the request is started.
        if (!key || !value)
            ostrac::Raise<ostrac::NullReferenceException>("Object reference not set to an instance of an object");
        flattened[i++] = key;
        flattened[i++] = value;
    }
    return flattened;
}

// Passes true for cancel, where the finalizer passes false; that flag is the only difference
// between the two.
void WWW::Dispose() { DestroyWWW(true); }

void WWW::Finalize() { DestroyWWW(false); }

void WWW::DestroyWWW(bool cancel) { Calls::WWW::DestroyWWW(this, cancel); }

Ref<String> WWW::EscapeURL(const Ref<String>& s) { return EscapeURL(s, ostrac::Encoding::UTF8().Get()); }

Ref<String> WWW::EscapeURL(const Ref<String>& s, ostrac::Encoding* e)
{
    // The order of the tests decides the result: null text gives null, empty text gives an empty
    // string even with a null encoding, and only then does a null encoding give null.
    if (s == nullptr)
        return nullptr;
    if (s->GetLength() == 0)
        return String::Create("");
    if (e == nullptr)
        return nullptr;
    return WWWTranscoder::URLEncode(s, e);
}

Ref<ostrac::StringDictionary> WWW::responseHeaders()
{
    if (!isDone())
        ThrowMoxelException(kNotFinishedMessage);
    return ParseHTTPHeaderString(responseHeadersString().Get());
}

Ref<String> WWW::responseHeadersString() { return Calls::WWW::get_responseHeadersString(this); }

Ref<ostrac::StringDictionary> WWW::ParseHTTPHeaderString(const Ref<String>& input)
{
    if (input == nullptr)
        ostrac::Raise<ostrac::ArgumentException>("input was null to ParseHTTPHeaderString");
    Ref<ostrac::StringDictionary> result = ostrac::StringDictionary::Create();
    // Assigns by key, so a name met again takes the later value.
    for (const auto& [key, value] : ParseHTTPHeaderLines(Utf8(input.Get())))
        result->set_Item(Text(key), Text(value));
    return result;
}

// Fetches and parses the response headers on each call. A missing content type or charset falls
// back to UTF-8 silently; a charset with no encoding does so after a log line.
Ref<ostrac::Encoding> WWW::GetTextEncoder()
{
    Ref<String> contentType;
    // The key is in upper case to match the names the header parser gives.
    if (!responseHeaders()->TryGetValue(String::Create(kContentTypeKey), contentType))
        return ostrac::Encoding::UTF8();
    const std::optional<std::string> name = CharsetNameFromContentType(Utf8(contentType.Get()));
    if (!name)
        return ostrac::Encoding::UTF8();
    Ref<ostrac::Encoding> encoding = ostrac::Encoding::GetEncoding(Text(*name).Get());
    if (encoding)
        return encoding;
    const std::string line = "Unsupported encoding: '" + EncodingNameForLog(*name) + "'";
    Debug::Log(line.c_str());
    return ostrac::Encoding::UTF8();
}

Ref<String> WWW::text()
{
    // Tested here first so that the caller gets this method's own message, not the one
    // responseHeaders raises.
    if (!isDone())
        ThrowMoxelException(kNotReadyMessage);
    const Array<uint8_t> data = bytes();
    // The whole body is decoded again on each call, so a caller that needs the text repeatedly
    // should keep it.
    return GetTextEncoder()->GetString(data, 0, data.Length());
}

Array<uint8_t> WWW::bytes() { return Array<uint8_t>::FromObject(Calls::WWW::get_bytes(this).Get()); }

Ref<String> WWW::error() { return Calls::WWW::get_error(this); }

Ref<Texture2D> WWW::GetTexture(bool markNonReadable)
{
    // The static cast checks nothing; it relies on the engine call returning a Texture2D or null.
    return ostrac::Ref<Texture2D>(static_cast<Texture2D*>(Calls::WWW::GetTexture(this, markNonReadable).Get()));
}

bool WWW::isDone() { return Calls::WWW::get_isDone(this); }

float WWW::progress() { return Calls::WWW::get_progress(this); }

Ref<MoxelEngine::Object> WWW::assetBundle()
{
    return Ref<MoxelEngine::Object>(static_cast<MoxelEngine::Object*>(Calls::WWW::get_assetBundle(this).Get()));
}

// ASCII, unlike the UTF-8 that text falls back to.
Ref<ostrac::Encoding> WWW::DefaultEncoding() { return ostrac::Encoding::ASCII(); }

// A friend of WWW, which lets the registration below reach the private Finalize.
struct WWWAccess
{
    static void Describe(ostrac::ClassBuilder<WWW>& klass)
    {
        // A native pointer has meaning only in the running process, so it is kept out of
        // serialization.
        klass.Field("m_Ptr", &WWW::m_Ptr).Private().NotSerialized();
        klass.Method("Dispose", &WWW::Dispose);
        klass.Finalizer(&WWW::Finalize);
    }
};
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::WWW, ostrac::Object) { ::MoxelEngine::WWWAccess::Describe(klass); }
