// UIEventListener: turns the event camera's messages to its object into
// delegate calls, so code elsewhere can react to a widget's events without a
// behaviour of its own on it. Each delegate gets the object first.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIEventListener : public MonoBehaviour
{
public:
    class VoidDelegate : public MoxelEngine::Events::TypedDelegate<VoidDelegate, GameObject*>
    {
    };
    class BoolDelegate : public MoxelEngine::Events::TypedDelegate<BoolDelegate, GameObject*, bool>
    {
    };
    class FloatDelegate : public MoxelEngine::Events::TypedDelegate<FloatDelegate, GameObject*, float>
    {
    };
    class VectorDelegate : public MoxelEngine::Events::TypedDelegate<VectorDelegate, GameObject*, Vector2>
    {
    };
    class StringDelegate : public MoxelEngine::Events::TypedDelegate<StringDelegate, GameObject*, String*>
    {
    };
    class ObjectDelegate : public MoxelEngine::Events::TypedDelegate<ObjectDelegate, GameObject*, GameObject*>
    {
    };
    class KeyCodeDelegate
        : public MoxelEngine::Events::TypedDelegate<KeyCodeDelegate, GameObject*, MoxelEngine::KeyCode>
    {
    };

    Ref<ostrac::Object> parameter;
    Ref<VoidDelegate> onSubmit;
    Ref<VoidDelegate> onClick;
    Ref<VoidDelegate> onDoubleClick;
    Ref<BoolDelegate> onHover;
    Ref<BoolDelegate> onPress;
    Ref<BoolDelegate> onSelect;
    Ref<FloatDelegate> onScroll;
    Ref<VectorDelegate> onDrag;
    Ref<ObjectDelegate> onDrop;
    Ref<StringDelegate> onInput;
    Ref<KeyCodeDelegate> onKey;

    // The object's listener, added when it has none.
    static Ref<UIEventListener> Get(GameObject* go);

    void OnSubmit();
    void OnClick();
    void OnDoubleClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool selected);
    void OnScroll(float delta);
    void OnDrag(Vector2 delta);
    void OnDrop(GameObject* go);
    void OnInput(String* text);
    void OnKey(MoxelEngine::KeyCode key);
};
}  // namespace toolkit
