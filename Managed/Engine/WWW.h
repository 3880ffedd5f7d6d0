// MoxelEngine.WWW: the script's handle of one HTTP request run by the
// engine. Made with a URL and perhaps a body and headers (or a form), it
// starts at once; scripts yield on it or poll isDone, then read the body as
// bytes, text (decoded by the response's charset, from a fixed set of
// encodings), a texture or an asset bundle, and the error and response
// headers. Dispose (or the finalizer) lets go of the engine request; every
// later member raises "WWW class has already been disposed.".
#pragma once

#include <cstdint>

#include "Managed/Engine/Object.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Engine/WWWForm.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TextEncoding.h"

namespace MoxelEngine
{
class WWW : public ostrac::Object
{
public:
    // A GET.
    static ostrac::Ref<WWW> Create(const ostrac::Ref<ostrac::String>& url);
    // A POST of the form's body with its headers; a null form raises the
    // null-reference exception before anything is sent.
    static ostrac::Ref<WWW> Create(const ostrac::Ref<ostrac::String>& url, WWWForm* form);
    // A POST of the bytes (a GET for null) with the headers.
    static ostrac::Ref<WWW> Create(const ostrac::Ref<ostrac::String>& url, const ostrac::Array<uint8_t>& postData,
                                   ostrac::StringDictionary* headers);

    void InitWWW(const ostrac::Ref<ostrac::String>& url, const ostrac::Array<uint8_t>& postData,
                 const ostrac::Array<ostrac::Ref<ostrac::String>>& iHeaders);
    // Key, value, key, value ... in the dictionary's order; null for null.
    static ostrac::Array<ostrac::Ref<ostrac::String>> FlattenedHeadersFrom(const ostrac::StringDictionary* headers);
    void Dispose();
    void DestroyWWW(bool cancel);

    static ostrac::Ref<ostrac::String> EscapeURL(const ostrac::Ref<ostrac::String>& s);
    static ostrac::Ref<ostrac::String> EscapeURL(const ostrac::Ref<ostrac::String>& s, ostrac::Encoding* e);

    // Upper-case names, and "STATUS" for the status line. Before the
    // request is done raises "WWW is not finished downloading yet".
    ostrac::Ref<ostrac::StringDictionary> responseHeaders();
    ostrac::Ref<ostrac::String> responseHeadersString();
    static ostrac::Ref<ostrac::StringDictionary> ParseHTTPHeaderString(const ostrac::Ref<ostrac::String>& input);
    // Before the request is done raises "WWW is not ready downloading yet".
    ostrac::Ref<ostrac::String> text();
    ostrac::Array<uint8_t> bytes();
    ostrac::Ref<ostrac::String> error();
    ostrac::Ref<Texture2D> GetTexture(bool markNonReadable);
    ostrac::Ref<Texture2D> texture() { return GetTexture(false); }
    bool isDone();
    float progress();
    // The downloaded bundle's script object (null until done).
    ostrac::Ref<MoxelEngine::Object> assetBundle();
    static ostrac::Ref<ostrac::Encoding> DefaultEncoding();

    // The engine's request; set and cleared by the engine only.
    void* m_Ptr = nullptr;

private:
    friend struct WWWAccess;
    ostrac::Ref<ostrac::Encoding> GetTextEncoder();
    void Finalize();
};
}  // namespace MoxelEngine
