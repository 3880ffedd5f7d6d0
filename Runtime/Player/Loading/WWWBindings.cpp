// WWW bindings. Header names and values from scripts are checked by the
// request itself (iPhoneWWW), which fails unsent when one could inject
// another header; the URL's scheme is checked by the transfer.
#include "Runtime/Player/Loading/LoadingBindings.h"

#include <cstring>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/InternalCalls/WWWCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/Loading/AssetBundleLoading.h"
#include "Runtime/Player/Loading/AssetBundleUnloading.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Raised by RequireWWW. InitWWW and DestroyWWW go through RequireSlot instead, so they still work
// on an object whose slot is null.
constexpr char kDisposedMessage[] = "WWW class has already been disposed.";
constexpr char kCachedDataMessage[] = "WWWCached data can only be accessed using the assetBundle property!";
constexpr char kNoCrossDomainPolicyMessage[] = "No valid crossdomain policy available to allow access";

// The owner's m_Ptr slot; an object without one is not a WWW.
void** RequireSlot(ScriptingObjectPtr self)
{
    // Yields the address of the field, not the request in it, so callers can replace or clear what
    // the script object owns. A null slot value is fine here; a missing slot raises.
    void** slot = ScriptingObjectGetNativePointerSlot(RequireScriptingArgument(self));
    if (slot == nullptr)
        RaiseNullException();
    return slot;
}

// Turns a script object into its native request for the property getters. DestroyWWW leaves null
// in the slot, so a getter called after disposal raises the disposed message instead of reaching a
// released request. The reference is borrowed: the slot keeps its hold on the request, and callers
// must not release it.
WWW& RequireWWW(ScriptingObjectPtr self)
{
    void* request = ScriptingOwnerToOptionalStructure(self);
    if (request == nullptr)
        RaiseNullExceptionWithMessage("%s", kDisposedMessage);
    return *static_cast<WWW*>(request);
}

// Pairs of the array: name at an even index, its value after it; an odd
// last element is ignored, and a later value for a name replaces the earlier.
WWWHeaders HeadersFromPairs(ScriptingArrayPtr pairs)
{
    WWWHeaders headers;
    if (pairs == nullptr)
        return headers;
    const int32_t length = ScriptingArrayGetLength(pairs);
    // The bound i + 1 < length keeps the value's index inside the array. With length 5 the loop
    // reads 0/1 and 2/3 and leaves element 4 alone; with length 0 or 1 it does not run.
    for (int32_t i = 0; i + 1 < length; i += 2)
    {
        const std::string name =
            ICallString{static_cast<ScriptingStringPtr>(GetScriptingArrayElementPtr(pairs, i))}.ToUTF8();
        headers[name] =
            ICallString{static_cast<ScriptingStringPtr>(GetScriptingArrayElementPtr(pairs, i + 1))}.ToUTF8();
    }
    return headers;
}

// Copies native bytes into a new script array, so the script's data does not depend on the
// request's lifetime. Size 0 gives an empty array rather than null, and bytes may then be null
// because the copy is skipped. Null comes back when there is no scripting manager to supply the
// byte class, or when the array could not be created.
ScriptingArrayRef NewByteArray(const uint8_t* bytes, size_t size)
{
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    const int32_t length = static_cast<int32_t>(size);
    ScriptingArrayRef array = CreateScriptingArray(manager->GetCommonClasses().byte, length);
    if (array && length > 0)
        std::memcpy(ScriptingArrayElementAddress(array.Get(), 0, 1), bytes, size);
    return array;
}

// A new texture from code holding the downloaded image, or the placeholder
// while nothing is downloaded or when the bytes do not decode (the loader
// caps the size it accepts before allocating).
Texture2D* TextureFromDownload(WWW& request, bool markNonReadable)
{
    Texture2D* texture = CreateTexture2DFromCode(kAwakeFromScripting, kMemTextureId);
    if (texture == nullptr)
        return nullptr;
    // The data is asked for only once the request is done, so a partial download never reaches the
    // decoder. Null data is passed on with size 0, which leads to the placeholder.
    const uint8_t* data = request.IsDone() ? request.GetData() : nullptr;
    texture->LoadImage(data, data != nullptr ? request.GetSize() : 0, 0, markNonReadable);
    return texture;
}

// Builds the native request behind a script WWW object. The URL and headers are converted and the
// new request created before the old one is touched, so an exception raised on the way leaves the
// slot as it was.
void WWW_InitWWW(ScriptingObjectPtr self, ScriptingStringPtr url, ScriptingArrayPtr postData,
                 ScriptingArrayPtr iHeaders)
{
    void** slot = RequireSlot(self);
    const std::string utf8 = ICallString{url}.ToUTF8();
    const WWWHeaders headers = HeadersFromPairs(iHeaders);
    const void* body = postData != nullptr ? ScriptingArrayElementAddress(postData, 0, 1) : nullptr;
    // A missing array is passed as a null body with length -1, an empty one with length 0, so the
    // two cases stay distinct for WWW::Create.
    const int32_t length = postData != nullptr ? ScriptingArrayGetLength(postData) : -1;
    WWW* request = WWW::Create(utf8.c_str(), body, length, headers);
    // A second construction lets go of the first request.
    if (auto* previous = static_cast<WWW*>(*slot))
        previous->Release();
    *slot = request;
}

// Gives up the script object's hold on its request. The slot is cleared before the request is
// cancelled or released, so it never names a request that has been let go. A second call finds
// null and returns without raising.
void WWW_DestroyWWW(ScriptingObjectPtr self, bool cancel)
{
    void** slot = RequireSlot(self);
    auto* request = static_cast<WWW*>(*slot);
    *slot = nullptr;
    if (request == nullptr)
        return;
    // Cancelling must come before Release, since the pointer may not be used once this reference
    // is gone.
    if (cancel)
        request->Cancel();
    request->Release();
}

ScriptingStringRef WWW_get_responseHeadersString(ScriptingObjectPtr self)
{
    return CreateScriptingString(RequireWWW(self).GetResponseHeaders().c_str());
}

// The checks run in order: a cached bundle logs an error and gives null, a policy other than
// allowed raises, and only then are bytes read. An unfinished request without an error gives an
// empty array, so polling scripts need not handle null for it.
ScriptingArrayRef WWW_get_bytes(ScriptingObjectPtr self)
{
    WWW& request = RequireWWW(self);
    if (request.GetType() == WWW::kTypeCachedBundle)
    {
        LogError(kCachedDataMessage);
        return nullptr;
    }
    if (request.GetSecurityPolicy() != WWW::kSecurityPolicyAllowed)
        RaiseSecurityException("%s", kNoCrossDomainPolicyMessage);
    if (request.GetError() == nullptr && !request.IsDone())
        return NewByteArray(nullptr, 0);
    // Reached when the request is done or has an error. A failed request may have no data, and
    // size 0 then yields an empty array.
    return NewByteArray(request.GetData(), request.GetData() != nullptr ? request.GetSize() : 0);
}

ScriptingStringRef WWW_get_error(ScriptingObjectPtr self)
{
    // Null means no error and reaches the script as a null string, not an empty one.
    const char* error = RequireWWW(self).GetError();
    return error != nullptr ? CreateScriptingString(error) : nullptr;
}

ScriptingObjectRef WWW_GetTexture(ScriptingObjectPtr self, bool markNonReadable)
{
    WWW& request = RequireWWW(self);
    if (request.GetType() == WWW::kTypeCachedBundle)
    {
        LogError(kCachedDataMessage);
        return nullptr;
    }
    return NativeToScriptingObject(TextureFromDownload(request, markNonReadable));
}

// Raises on a disposed object rather than answering false, so a script loop waiting for completion
// does not spin on a dead request.
bool WWW_get_isDone(ScriptingObjectPtr self) { return RequireWWW(self).IsDone(); }

float WWW_get_progress(ScriptingObjectPtr self) { return RequireWWW(self).GetProgress(); }

// Tries the sources in turn: the cache for a cached bundle, then a bundle the request already has,
// then the downloaded bytes. The cached type has to be handled first, as its content is not
// offered as plain data.
ScriptingObjectRef WWW_get_assetBundle(ScriptingObjectPtr self)
{
    WWW& request = RequireWWW(self);
    if (!request.IsDone())
        return nullptr;
    if (request.GetType() == WWW::kTypeCachedBundle)
        return NativeToScriptingObject(GetAssetBundleFromCachedDownload(request));
    if (AssetBundle* bundle = request.GetAssetBundle())
        return NativeToScriptingObject(bundle);
    if (request.HasFailed() || request.GetData() == nullptr)
        return nullptr;
    // The local string keeps the characters behind c_str() alive for the whole call below.
    const std::string url = request.GetURL();
    return NativeToScriptingObject(GetAssetBundleOfDownload(request.MadeAssetBundleInstanceID(), request.GetData(),
                                                            request.GetSize(), url.c_str()));
}
}  // namespace

// The functions above have internal linkage, so script calls reach them only through the pointers
// registered here.
void RegisterWWWBindings()
{
    RegisterBinding(Calls::WWW::InitWWW, &WWW_InitWWW);
    RegisterBinding(Calls::WWW::DestroyWWW, &WWW_DestroyWWW);
    RegisterBinding(Calls::WWW::get_responseHeadersString, &WWW_get_responseHeadersString);
    RegisterBinding(Calls::WWW::get_bytes, &WWW_get_bytes);
    RegisterBinding(Calls::WWW::get_error, &WWW_get_error);
    RegisterBinding(Calls::WWW::GetTexture, &WWW_GetTexture);
    RegisterBinding(Calls::WWW::get_isDone, &WWW_get_isDone);
    RegisterBinding(Calls::WWW::get_progress, &WWW_get_progress);
    RegisterBinding(Calls::WWW::get_assetBundle, &WWW_get_assetBundle);
}
