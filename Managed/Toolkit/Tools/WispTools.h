// WispTools: the operations many toolkit components share on the engine's
// objects: the interface sound volume and one shared source for one-shot
// sounds, web requests, searches up and down the hierarchy, creation of
// children and widgets, destruction that behaves alike while playing and
// editing, activation of subtrees, layers, pixel rounding and the colour
// symbols of label text.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Engine/WWWForm.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/List.h"

namespace toolkit
{
class UIAtlas;
class UISprite;
class UIWidget;

class WispTools : public ostrac::Object
{
public:
    // The preference that keeps the interface sound volume.
    static constexpr char kSoundKey[] = "Sound";
    // Sounds this quiet or quieter are not played.
    static constexpr float kInaudibleVolume = 0.01f;
    // How far each later widget's collider sits nearer the viewer.
    static constexpr float kColliderDepthStep = 0.25f;

    static float soundVolume();
    static void set_soundVolume(float value);
    // Stores a string preference; a value the preferences file refuses (too
    // large, or the file full) is logged and false comes back.
    static bool SetPreference(const Ref<String>& key, const Ref<String>& value);

    // The shared source that played the clip, or none.
    static Ref<AudioSource> PlaySound(AudioClip* clip, float volume = 1.0f, float pitch = 1.0f);

    // None (the error logged) when the request cannot be made.
    static Ref<WWW> OpenURL(const Ref<String>& url);
    static Ref<WWW> OpenURL(const Ref<String>& url, WWWForm* form);

    // Both ends included.
    static int32_t RandomRange(int32_t min, int32_t max);
    // Halves away from zero.
    static Vector3 Round(const Vector3& v);

    // "Root/Panel/Label" between double quotes.
    static Ref<String> GetHierarchy(GameObject* target);
    static bool IsChild(Transform* parent, Transform* child);
    template <class T>
    static Ref<T> FindInParents(GameObject* target);
    template <class T>
    static ComponentArray<T> FindActive();
    // The first active camera whose culling mask holds the layer.
    static Ref<Camera> FindCameraForLayer(int32_t layer);
    // The type's full name without its "UI" or "MoxelEngine." prefix.
    template <class T>
    static Ref<String> GetName();

    static Ref<GameObject> AddChild(GameObject* parent);
    static Ref<GameObject> AddChild(GameObject* parent, GameObject* prefab);
    template <class T>
    static Ref<T> AddChild(GameObject* parent);
    // One above the deepest widget on active objects under the target.
    static int32_t CalculateNextDepth(GameObject* target);
    template <class T>
    static Ref<T> AddWidget(GameObject* target);
    // A sliced sprite when the atlas' sprite of that name has borders, else a simple one.
    static Ref<UISprite> AddSprite(GameObject* target, UIAtlas* atlas, const Ref<String>& spriteName);
    // A trigger box over the target's widgets, in front of earlier ones.
    static Ref<BoxCollider> AddWidgetCollider(GameObject* target);

    // While playing: detached at once, destroyed at the end of the frame.
    static void Destroy(MoxelEngine::Object* obj);
    // Immediately only in an editor.
    static void DestroyImmediate(MoxelEngine::Object* obj);

    // To every game object, no receiver required.
    static void Broadcast(const Ref<String>& funcName);
    static void Broadcast(const Ref<String>& funcName, ostrac::Object* param);

    static void SetActive(GameObject* target, bool state);
    static void SetActiveChildren(GameObject* target, bool state);
    static bool GetActive(GameObject* target);
    static bool GetActive(const Ref<GameObject>& target) { return GetActive(target.Get()); }
    static void SetActiveSelf(GameObject* target, bool state);

    static void SetLayer(GameObject* target, int32_t layer);
    static void MakePixelPerfect(Transform* t);

    // False on the web players, which have no files.
    static bool fileAccess();
    // Replaces the file of that name in the persistent data folder whole
    // (null bytes delete it). Only one plain name is taken: a name with "/",
    // or "." or "..", is refused with a logged message and false.
    static bool Save(const Ref<String>& fileName, const ostrac::Array<uint8_t>& bytes);
    // The whole regular file of that name, or null: missing, refused, not a
    // regular file, or larger than the runtime's read limit (logged).
    static ostrac::Array<uint8_t> Load(const Ref<String>& fileName);

    static Color ParseColor(const Ref<String>& text, int32_t offset);
    static Ref<String> EncodeColor(const Color& c);
    // The length of the colour symbol at index, or 0; colors may be none.
    static int32_t ParseSymbol(const Ref<String>& text, int32_t index, ostrac::List<Color>* colors);
    static Ref<String> StripSymbols(const Ref<String>& text);

private:
    OSTRAC_REGISTRATION_ACCESS;

    static void Activate(Transform* t);
    static void Deactivate(Transform* t);
    static Ref<String> NameOfClass(const ostrac::Class* klass);
    static void PlaceWidget(UIWidget& widget, int32_t depth, int32_t layer);
    static Ref<AudioListener> FindOrAddListener();
    // The file's path in the persistent data folder; empty (logged) for a
    // name that is not one plain file name.
    static std::string StoragePath(const Ref<String>& fileName, const char* operation);

    // The listener that carries the shared source, and the volume once read.
    static Ref<AudioListener> mListener;
    static bool mLoaded;
    static float mGlobalVolume;
};

template <class T>
Ref<T> WispTools::FindInParents(GameObject* target)
{
    if (!Alive(target))
        return nullptr;
    for (Ref<Transform> t = target->transform(); Alive(t); t = t->parent())
    {
        if (Ref<T> found = t->GetComponent<T>(); Alive(found))
            return found;
    }
    return nullptr;
}

template <class T>
ComponentArray<T> WispTools::FindActive()
{
    return AsComponentArray<T>(MoxelEngine::Object::FindSceneObjectsOfType(ostrac::TypeOf<T>()));
}

template <class T>
Ref<String> WispTools::GetName()
{
    return NameOfClass(ostrac::ClassOf<T>());
}

template <class T>
Ref<T> WispTools::AddChild(GameObject* parent)
{
    const Ref<GameObject> child = AddChild(parent);
    child->set_name(GetName<T>());
    return child->AddComponent<T>();
}

template <class T>
Ref<T> WispTools::AddWidget(GameObject* target)
{
    const int32_t depth = CalculateNextDepth(target);
    Ref<T> widget = AddChild<T>(target);
    PlaceWidget(*widget, depth, target->layer());
    return widget;
}
}  // namespace toolkit
