/*
 * Static helpers that work on engine objects the caller passes in. Between calls they keep just
 * the listener used for sounds and the sound volume, both looked up when first needed. Larger
 * operations build on smaller ones: fitting a collider asks for the next widget depth, and
 * stripping label text runs the same symbol parser that can also maintain a stack of colours.
 * Several methods test their target with Alive, while others dereference it directly and need a
 * live one. Saving and loading share one name check before a path reaches the runtime, and script
 * exceptions there come back as false or null.
 */
#include "Managed/Toolkit/Tools/WispTools.h"

#include <algorithm>
#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/Collider.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Random.h"
#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Tools/WispDebug.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"
#include "Platform/ScriptRuntime/File.h"

namespace toolkit
{
namespace
{
constexpr char kUIPrefix[] = "UI";
constexpr char kEnginePrefix[] = "MoxelEngine.";
// Used as local scale, so a freshly placed widget measures 100 by 100 in its parent's units.
constexpr float kWidgetSide = 100.0f;
// "[" + six hexadecimal digits + "]", and the closing "[-]".
constexpr int32_t kColorSymbolLength = 8;
constexpr int32_t kCloseSymbolLength = 3;

// Copies by explicit length, so embedded NULs survive; text must not be null.
std::u16string CharsOf(const Ref<String>& text)
{
    return std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

}  // namespace

// Tested with Alive on every use, because the object it refers to can be destroyed between two
// sounds.
Ref<AudioListener> WispTools::mListener;
bool WispTools::mLoaded = false;
float WispTools::mGlobalVolume = 1.0f;

// Tries an existing listener first, then adds one to the main camera, then to whichever camera is
// found. Without a camera the result is null and PlaySound stays silent.
Ref<AudioListener> WispTools::FindOrAddListener()
{
    if (Ref<AudioListener> found = MoxelEngine::Object::FindObjectOfType<AudioListener>(); Alive(found))
        return found;
    Ref<Camera> camera = Camera::main();
    if (!Alive(camera))
        camera = MoxelEngine::Object::FindObjectOfType<Camera>();
    if (!Alive(camera))
        return nullptr;
    return camera->gameObject()->AddComponent<AudioListener>();
}

namespace
{
void SendToAll(const Ref<String>& funcName, ostrac::Object* param)
{
    const auto objects =
        AsComponentArray<GameObject>(MoxelEngine::Object::FindObjectsOfType(ostrac::TypeOf<GameObject>()));
    if (!objects)
        return;
    for (const Ref<GameObject>& object : objects)
        object->SendMessage(funcName, param, SendMessageOptions::DontRequireReceiver);
}
}  // namespace

float WispTools::soundVolume()
{
    // The preference is read once; later calls answer from mGlobalVolume. A missing key gives 1.0,
    // full volume.
    if (!mLoaded)
    {
        mLoaded = true;
        mGlobalVolume = PlayerPrefs::GetFloat(String::Create(kSoundKey), 1.0f);
    }
    return mGlobalVolume;
}

void WispTools::set_soundVolume(float value)
{
    if (mGlobalVolume == value)
        return;
    // Marks the value as current, so that the next soundVolume() does not go back to the
    // preferences.
    mLoaded = true;
    mGlobalVolume = value;
    PlayerPrefs::SetFloat(String::Create(kSoundKey), value);
}

bool WispTools::SetPreference(const Ref<String>& key, const Ref<String>& value)
{
    try
    {
        PlayerPrefs::SetString(key, value);
        return true;
    }
    catch (const ostrac::ThrownException&)
    {
        // The key may be long or hold line breaks: its start is enough to tell which.
        constexpr int32_t kShownKeyLength = 48;
        // Cuts the key to at most 48 UTF-16 units for the message; a null key is shown as an empty
        // name.
        const int32_t length = key ? std::min(key->GetLength(), kShownKeyLength) : 0;
        const std::string shown = key ? ostrac::Utf8(String::CreateUtf16(key->GetChars(), length)) : std::string();
        Debug::LogError(("The preference \"" + shown + "\" was not stored: the preferences file refused it").c_str());
        return false;
    }
}

Ref<AudioSource> WispTools::PlaySound(AudioClip* clip, float volume, float pitch)
{
    // The caller's volume is scaled by the global one before the threshold test: 0.5 at a global
    // volume of 0.01 gives 0.005, which is not played.
    volume *= soundVolume();
    if (!Alive(clip) || volume <= kInaudibleVolume)
        return nullptr;
    if (!Alive(mListener))
        mListener = FindOrAddListener();
    if (!Alive(mListener))
        return nullptr;
    const Ref<GameObject> carrier = mListener->gameObject();
    // The source is looked up on the listener's object each time and added just when missing, so
    // successive sounds share it.
    Ref<AudioSource> source = carrier->GetComponent<AudioSource>();
    if (!Alive(source))
        source = carrier->AddComponent<AudioSource>();
    // Pitch is a property of the shared source, whereas volume goes along with the single shot.
    source->set_pitch(pitch);
    source->PlayOneShot(clip, volume);
    return source;
}

Ref<WWW> WispTools::OpenURL(const Ref<String>& url) { return OpenURL(url, nullptr); }

Ref<WWW> WispTools::OpenURL(const Ref<String>& url, WWWForm* form)
{
    ostrac::Ref<ostrac::Exception> failure;
    // CallScript turns a thrown script exception into failure, so a bad request ends as a logged
    // message and null instead of unwinding into the caller.
    Ref<WWW> request =
        ostrac::CallScript([&] { return form == nullptr ? WWW::Create(url) : WWW::Create(url, form); }, &failure);
    if (failure)
    {
        Debug::LogError(failure->GetMessage());
        return nullptr;
    }
    return request;
}

int32_t WispTools::RandomRange(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    // The engine's integer range leaves out its upper end, hence the + 1: for 1 to 6 it is asked
    // for Range(1, 7).
    return MoxelEngine::Random::Range(min, max + 1);
}

Vector3 WispTools::Round(const Vector3& v)
{
    return Vector3(static_cast<float>(Mathf::RoundToInt(v.x)), static_cast<float>(Mathf::RoundToInt(v.y)),
                   static_cast<float>(Mathf::RoundToInt(v.z)));
}

// Climbs from the target to the root and puts each ancestor's name in front, so the root ends up
// first. The target must be alive.
Ref<String> WispTools::GetHierarchy(GameObject* target)
{
    std::string path = Utf8(target->name());
    for (Ref<Transform> t = target->transform()->parent(); Alive(t); t = t->parent())
        path = Utf8(t->gameObject()->name()) + "/" + path;
    return String::Create(("\"" + path + "\"").c_str());
}

bool WispTools::IsChild(Transform* parent, Transform* child)
{
    if (!Alive(parent) || !Alive(child))
        return false;
    // The walk starts at the child itself, so a transform counts as its own child.
    for (Ref<Transform> t(child); Alive(t); t = t->parent())
    {
        if (SameObject(t, Ref<Transform>(parent)))
            return true;
    }
    return false;
}

Ref<Camera> WispTools::FindCameraForLayer(int32_t layer)
{
    // Only the low five bits of the layer count, which keeps the shift within 0 to 31: layer 33
    // tests bit 1. Shifting an unsigned 1 lets layer 31 reach the top bit.
    const int32_t layerMask = static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
    const ComponentArray<Camera> cameras = FindActive<Camera>();
    if (!cameras)
        return nullptr;
    for (const Ref<Camera>& camera : cameras)
    {
        if ((camera->cullingMask() & layerMask) != 0)
            return camera;
    }
    return nullptr;
}

// Joins namespace and name, then removes at most one prefix from the front: "UISprite" without a
// namespace becomes "Sprite", and "MoxelEngine.Camera" becomes "Camera". The - 1 in the erase
// lengths leaves out the terminating NUL that sizeof counts.
Ref<String> WispTools::NameOfClass(const ostrac::Class* klass)
{
    std::string name = klass->GetNamespace();
    name += name.empty() ? "" : ".";
    name += klass->GetName();
    if (name.starts_with(kUIPrefix))
        name.erase(0, sizeof(kUIPrefix) - 1);
    else if (name.starts_with(kEnginePrefix))
        name.erase(0, sizeof(kEnginePrefix) - 1);
    return String::Create(name.c_str());
}

Ref<GameObject> WispTools::AddChild(GameObject* parent)
{
    Ref<GameObject> child = GameObject::Create();
    if (Alive(parent))
    {
        const Ref<Transform> t = child->transform();
        // The parent is set before the local values, so the child ends at the parent's origin with
        // unit scale whatever attaching did to them. Without a live parent the new object keeps
        // its defaults.
        t->set_parent(parent->transform().Get());
        t->set_localPosition(Vector3::zero());
        t->set_localRotation(Quaternion::identity());
        t->set_localScale(Vector3::one());
        child->set_layer(parent->layer());
    }
    return child;
}

// With a live parent, the prefab's own position, rotation and scale are overwritten. The parent's
// layer goes to the clone's top object only, not to its descendants; SetLayer covers a whole
// subtree.
Ref<GameObject> WispTools::AddChild(GameObject* parent, GameObject* prefab)
{
    Ref<GameObject> clone = As<GameObject>(MoxelEngine::Object::Instantiate(Ref<MoxelEngine::Object>(prefab)));
    if (Alive(clone) && Alive(parent))
    {
        const Ref<Transform> t = clone->transform();
        t->set_parent(parent->transform().Get());
        t->set_localPosition(Vector3::zero());
        t->set_localRotation(Quaternion::identity());
        t->set_localScale(Vector3::one());
        clone->set_layer(parent->layer());
    }
    return clone;
}

int32_t WispTools::CalculateNextDepth(GameObject* target)
{
    // Starting at -1 makes the answer 0 when there are no widgets, and also when all depths are
    // negative. Depths 2 and 5 give 6. AddWidget asks before it creates its child, so the new
    // widget does not count itself.
    int32_t depth = -1;
    const ComponentArray<UIWidget> widgets = target->GetComponentsInChildren<UIWidget>();
    if (widgets)
    {
        for (const Ref<UIWidget>& widget : widgets)
            depth = Mathf::Max(depth, widget->depth());
    }
    return depth + 1;
}

void WispTools::PlaceWidget(UIWidget& widget, int32_t depth, int32_t layer)
{
    widget.set_depth(depth);
    const Ref<Transform> t = widget.transform();
    t->set_localPosition(Vector3::zero());
    t->set_localRotation(Quaternion::identity());
    t->set_localScale(Vector3(kWidgetSide, kWidgetSide, 1.0f));
    widget.gameObject()->set_layer(layer);
}

Ref<UISprite> WispTools::AddSprite(GameObject* target, UIAtlas* atlas, const Ref<String>& spriteName)
{
    MOXEL_ASSERT(Alive(target));
    const Ref<UIAtlas::Sprite> found = Alive(atlas) ? atlas->GetSprite(spriteName) : nullptr;
    // Differing inner and outer rectangles mean the sprite has borders. A dead atlas or an unknown
    // name falls back to the simple sprite, which still receives both values.
    const Ref<UISprite> sprite = found && found->inner != found->outer
                                     ? Ref<UISprite>(AddWidget<UISlicedSprite>(target))
                                     : AddWidget<UISprite>(target);
    sprite->set_atlas(Ref<UIAtlas>(atlas));
    sprite->set_spriteName(spriteName);
    return sprite;
}

Ref<BoxCollider> WispTools::AddWidgetCollider(GameObject* target)
{
    if (!Alive(target))
        return nullptr;
    Ref<Collider> existing = target->GetComponent<Collider>();
    // The cast gives null for a collider of another kind; that one is removed and replaced below,
    // while an existing box is reused and just refitted.
    Ref<BoxCollider> box = As<BoxCollider>(existing);
    if (!Alive(box))
    {
        if (Alive(existing))
        {
            if (Application::isPlaying())
                MoxelEngine::Object::Destroy(existing);
            else
                MoxelEngine::Object::DestroyImmediate(existing);
        }
        box = target->AddComponent<BoxCollider>();
    }
    const int32_t depth = CalculateNextDepth(target);
    const Bounds bounds = WispMath::CalculateRelativeWidgetBounds(target->transform().Get());
    box->set_isTrigger(true);
    // The shift grows with depth: if the deepest widget is at 3, the next depth is 4 and the box
    // moves 4 * 0.25 = 1 unit along back(). The box itself is flat, with a z size of 0.
    box->set_center(bounds.center() + Vector3::back() * (static_cast<float>(depth) * kColliderDepthStep));
    const Vector3 size = bounds.size();
    box->set_size(Vector3(size.x, size.y, 0.0f));
    return box;
}

void WispTools::Destroy(MoxelEngine::Object* obj)
{
    if (!Alive(obj))
        return;
    const Ref<MoxelEngine::Object> object(obj);
    if (!Application::isPlaying())
    {
        MoxelEngine::Object::DestroyImmediate(object);
        return;
    }
    // The engine removes the object later, so detaching it now keeps it out of its old parent's
    // child list in the meantime. Components are not game objects and skip this step.
    if (const Ref<GameObject> gameObject = As<GameObject>(object))
        gameObject->transform()->set_parent(nullptr);
    MoxelEngine::Object::Destroy(object);
}

// Depends on running in an editor, not on playing, so in an editor the object goes at once even
// during play. Unlike Destroy, the deferred branch does not detach it.
void WispTools::DestroyImmediate(MoxelEngine::Object* obj)
{
    if (!Alive(obj))
        return;
    const Ref<MoxelEngine::Object> object(obj);
    if (Application::isEditor())
        MoxelEngine::Object::DestroyImmediate(object);
    else
        MoxelEngine::Object::Destroy(object);
}

void WispTools::Broadcast(const Ref<String>& funcName) { SendToAll(funcName, nullptr); }
void WispTools::Broadcast(const Ref<String>& funcName, ostrac::Object* param) { SendToAll(funcName, param); }

void WispTools::SetActive(GameObject* target, bool state)
{
    if (state)
        Activate(target->transform().Get());
    else
        Deactivate(target->transform().Get());
}

// Switches the object on and then looks at its direct children. If one of them is already active
// by its own flag, the children are left as they are; if none is, all are activated in the same
// way, level by level. With A on and B off, B therefore stays off.
void WispTools::Activate(Transform* t)
{
    t->gameObject()->SetActive(true);
    const int32_t count = t->childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (t->GetChild(i)->gameObject()->activeSelf())
            return;
    }
    for (int32_t i = 0; i < count; ++i)
        Activate(t->GetChild(i).Get());
}

// Leaves the children's own flags alone, which lets a later Activate find the same mix of active
// and inactive children.
void WispTools::Deactivate(Transform* t) { t->gameObject()->SetActive(false); }

// The target's own active state is not touched.
void WispTools::SetActiveChildren(GameObject* target, bool state)
{
    const Ref<Transform> t = target->transform();
    const int32_t count = t->childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (state)
            Activate(t->GetChild(i).Get());
        else
            Deactivate(t->GetChild(i).Get());
    }
}

// Asks for the state in the hierarchy, so an object under an inactive ancestor counts as inactive
// even when its own flag is on.
bool WispTools::GetActive(GameObject* target) { return Alive(target) && target->activeInHierarchy(); }

// Sets the one flag without the look at the children that SetActive(true) makes through Activate.
void WispTools::SetActiveSelf(GameObject* target, bool state) { target->SetActive(state); }

void WispTools::SetLayer(GameObject* target, int32_t layer)
{
    target->set_layer(layer);
    const Ref<Transform> t = target->transform();
    const int32_t count = t->childCount();
    for (int32_t i = 0; i < count; ++i)
        SetLayer(t->GetChild(i)->gameObject().Get(), layer);
}

void WispTools::MakePixelPerfect(Transform* t)
{
    // A widget does its own rounding and ends the descent, so transforms below it are not visited.
    if (const Ref<UIWidget> widget = t->GetComponent<UIWidget>(); Alive(widget))
    {
        widget->MakePixelPerfect();
        return;
    }
    t->set_localPosition(Round(t->localPosition()));
    t->set_localScale(Round(t->localScale()));
    const int32_t count = t->childCount();
    for (int32_t i = 0; i < count; ++i)
        MakePixelPerfect(t->GetChild(i).Get());
}

bool WispTools::fileAccess()
{
    using MoxelEngine::RuntimePlatform;
    const RuntimePlatform platform = Application::platform();
    return platform != RuntimePlatform::OSXWebPlayer && platform != RuntimePlatform::WindowsWebPlayer;
}

// An empty result means refused, and Save and Load test for exactly that. A null name is treated
// like an empty one.
std::string WispTools::StoragePath(const Ref<String>& fileName, const char* operation)
{
    const std::u16string name = fileName ? CharsOf(fileName) : std::u16string();
    // A slash or a dot name could lead out of the data folder, and a NUL would cut the path short
    // when the callers pass it on through c_str().
    const bool plain = !name.empty() && name != u"." && name != u".." && name.find(u'/') == std::u16string::npos &&
                       name.find(u'\0') == std::u16string::npos;
    if (!plain)
    {
        const std::string message = std::string(operation) + " refuses the file name \"" + Utf8(fileName) +
                                    "\": only one plain name inside the persistent data folder is taken";
        Debug::Log(message.c_str());
        return std::string();
    }
    return Utf8(Application::persistentDataPath()) + "/" + Utf8(fileName);
}

bool WispTools::Save(const Ref<String>& fileName, const ostrac::Array<uint8_t>& bytes)
{
    if (!fileAccess())
        return false;
    const std::string path = StoragePath(fileName, "Save");
    if (path.empty())
        return false;
    const Ref<String> scriptPath = String::Create(path.c_str());
    ostrac::Ref<ostrac::Exception> failure;
    ostrac::CallScript(
        [&] {
            if (!bytes)
            {
                // Deleting is skipped when there is no such file, so removing a missing file also
                // counts as success.
                if (ostrac::File::Exists(scriptPath.Get()))
                    ostrac::File::Delete(scriptPath.Get());
            }
            else
                ostrac::File::WriteAllBytes(scriptPath.Get(), bytes);
            return 0;
        },
        &failure);
    if (failure)
    {
        WispDebug::Log(failure->GetMessage());
        return false;
    }
    return true;
}

ostrac::Array<uint8_t> WispTools::Load(const Ref<String>& fileName)
{
    if (!fileAccess())
        return nullptr;
    const std::string path = StoragePath(fileName, "Load");
    if (path.empty())
        return nullptr;
    const Ref<String> scriptPath = String::Create(path.c_str());
    ostrac::Ref<ostrac::Exception> failure;
    ostrac::Array<uint8_t> bytes =
        ostrac::CallScript([&] { return ostrac::File::ReadAllBytes(scriptPath.Get()); }, &failure);
    // The runtime's read has logged why a FIFO, a device or an oversized
    // file was refused; a missing file is an answer of its own.
    return failure ? nullptr : bytes;
}

// The offset points at the first of six digits, just past the bracket. Nothing is range-checked
// here, so the caller must make sure that six characters follow.
Color WispTools::ParseColor(const Ref<String>& text, int32_t offset)
{
    const char16_t* chars = text->GetChars() + offset;
    // Two digits form one byte: "8F" gives 8 * 16 + 15 = 143, which the factor of about 1/255
    // turns into roughly 0.56.
    auto pair = [&](int32_t at) {
        return static_cast<float>((WispMath::HexToDecimal(chars[at]) << 4) | WispMath::HexToDecimal(chars[at + 1]));
    };
    constexpr float kByteToUnit = 0.003921569f;
    return Color(pair(0) * kByteToUnit, pair(2) * kByteToUnit, pair(4) * kByteToUnit, 1.0f);
}

Ref<String> WispTools::EncodeColor(const Color& c)
{
    // The shift drops the lowest byte, alpha: 0xFF8000FF becomes 0xFF8000. It is done unsigned
    // because a red of 0x80 or more makes the packed integer negative, and a signed shift would
    // drag the sign bit in.
    return WispMath::DecimalToHex(static_cast<int32_t>(static_cast<uint32_t>(WispMath::ColorToInt(c)) >> 8));
}

// Expects an opening bracket at index and does not check it. With a colour list, an opening symbol
// pushes a colour and a closing one pops it; without a list, only the length is worked out.
int32_t WispTools::ParseSymbol(const Ref<String>& text, int32_t index, ostrac::List<Color>* colors)
{
    const int32_t length = text->GetLength();
    const char16_t* chars = text->GetChars();
    if (index + 2 >= length)
        return 0;
    if (chars[index + 1] == u'-')
    {
        if (chars[index + 2] != u']')
            return 0;
        // The last remaining colour is never popped, so surplus closing symbols leave the base
        // colour in place.
        if (colors != nullptr && colors->Count() > 1)
            colors->RemoveAt(colors->Count() - 1);
        return kCloseSymbolLength;
    }
    // Counting from the opening bracket at 0, the digits take positions 1 to 6 and the closing
    // bracket must be at 7.
    if (index + 7 >= length || chars[index + 7] != u']')
        return 0;
    if (colors != nullptr)
    {
        Color c = ParseColor(text, index + 1);
        // Six characters count as a colour only if parsing and encoding them again gives the same
        // digits; otherwise the bracket is ordinary text. They are upper-cased first to match the
        // encoder, so lower-case digits are accepted too.
        std::u16string digits(chars + index + 1, 6);
        for (char16_t& ch : digits)
        {
            if (ch >= u'a' && ch <= u'z')
                ch = static_cast<char16_t>(ch - u'a' + u'A');
        }
        if (CharsOf(EncodeColor(c)) != digits)
            return 0;
        MOXEL_ASSERT(colors->Count() > 0);
        // Symbols carry no alpha, so the new colour takes it from the top of the stack, which must
        // therefore not be empty.
        c.a = (*colors)[colors->Count() - 1].a;
        colors->Add(c);
    }
    return kColorSymbolLength;
}

Ref<String> WispTools::StripSymbols(const Ref<String>& text)
{
    if (!text)
        return nullptr;
    std::u16string chars = CharsOf(text);
    // Turns each typed backslash and n into a real line break. The search resumes at the
    // replacement, which cannot match again.
    for (size_t at = chars.find(u"\\n"); at != std::u16string::npos; at = chars.find(u"\\n", at))
        chars.replace(at, 2, u"\n");
    for (size_t i = 0; i < chars.size();)
    {
        if (chars[i] == u'[')
        {
            const int32_t symbol = ParseSymbol(ToScriptString(chars), static_cast<int32_t>(i), nullptr);
            if (symbol > 0)
            {
                // The index stays put after an erase, because the next character has moved into
                // this place and may open another symbol: "a[FF0000][-]b" loses both and becomes
                // "ab".
                chars.erase(i, static_cast<size_t>(symbol));
                continue;
            }
        }
        ++i;
    }
    return ToScriptString(chars);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::WispTools, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(mListener).Private();
    OSTRAC_STATIC_FIELD(mLoaded).Private();
    OSTRAC_STATIC_FIELD(mGlobalVolume).Private();
}
