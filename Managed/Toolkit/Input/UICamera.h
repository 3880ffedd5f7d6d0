// UICamera: the toolkit's input dispatcher on a camera. Each frame the
// first enabled event camera in depth order reads the mouse, touches, keys
// and controller axes, casts a ray through every event camera's viewport
// (skipping hits that their panel clips away) and tells the object hit what
// happens to it with named messages: OnHover, OnPress, OnDrag, OnClick,
// OnDoubleClick, OnDrop, OnSelect, OnScroll, OnTooltip, OnInput, OnKey. The
// selection, the pointer records and the "current" values a handler reads
// are shared by all event cameras and live across scenes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/KeyCode.h"
#include "Managed/Engine/LayerMask.h"
#include "Managed/Engine/RaycastHit.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Platform/ScriptRuntime/List.h"

namespace toolkit
{
class UICamera : public MonoBehaviour
{
public:
    using KeyCode = MoxelEngine::KeyCode;

    enum class ClickNotification : int32_t
    {
        None = 0,
        Always = 1,
        BasedOnDelta = 2,
    };

    // One pointer: a mouse button, a touch or the submit keys.
    class MouseOrTouch : public ostrac::Object
    {
    public:
        Vector2 pos = Vector2::zero();
        Vector2 delta = Vector2::zero();
        Vector2 totalDelta = Vector2::zero();
        Ref<Camera> pressedCam;
        Ref<GameObject> current;
        Ref<GameObject> pressed;
        float clickTime = 0.0f;
        ClickNotification clickNotification = ClickNotification::Always;
        bool touchBegan = true;
        bool dragStarted = false;
    };

    // An object highlighted for counter reasons (mouse hover, key selection).
    class Highlighted : public ostrac::Object
    {
    public:
        Ref<GameObject> go;
        int32_t counter = 0;
    };

    bool useMouse = true;
    bool useTouch = true;
    bool allowMultiTouch = true;
    bool useKeyboard = true;
    bool useController = true;
    MoxelEngine::LayerMask eventReceiverMask = MoxelEngine::LayerMask(kAllLayers);
    bool clipRaycasts = true;
    float tooltipDelay = 1.0f;
    bool stickyTooltip = true;
    float mouseDragThreshold = kDefaultMouseDragThreshold;
    float mouseClickThreshold = kDefaultMouseClickThreshold;
    float touchDragThreshold = kDefaultTouchThreshold;
    float touchClickThreshold = kDefaultTouchThreshold;
    float rangeDistance = -1.0f;
    Ref<String> scrollAxisName = String::Create("Mouse ScrollWheel");
    Ref<String> verticalAxisName = String::Create("Vertical");
    Ref<String> horizontalAxisName = String::Create("Horizontal");
    KeyCode submitKey0 = KeyCode::Return;
    KeyCode submitKey1 = KeyCode::JoystickButton0;
    KeyCode cancelKey0 = KeyCode::Escape;
    KeyCode cancelKey1 = KeyCode::JoystickButton1;

    static constexpr int32_t kAllLayers = -1;
    static constexpr float kDefaultMouseDragThreshold = 4.0f;
    static constexpr float kDefaultMouseClickThreshold = 10.0f;
    static constexpr float kDefaultTouchThreshold = 40.0f;
    // The touch click threshold is never below this share of the screen height.
    static constexpr float kMinClickShareOfHeight = 0.1f;
    // Two clicks of one pointer closer than this are a double click.
    static constexpr float kDoubleClickSeconds = 0.25f;
    // A held stick repeats its direction this often, in real seconds.
    static constexpr float kAxisRepeatSeconds = 0.25f;
    static constexpr float kAxisPushed = 0.75f;
    // The mouse is ray-cast every frame while time runs slower than this.
    static constexpr float kSlowTimeScale = 0.9f;
    static constexpr int32_t kSubmitTouchID = -100;
    static constexpr char16_t kBackspace = u'\b';
    // The class of the text input, which takes letters as text, not keys.
    static constexpr char kTextInputClass[] = "UIInput";

    // Read by message handlers: the pointer and camera being processed.
    static inline bool showTooltips = true;
    static inline Vector2 lastTouchPosition = Vector2::zero();
    static inline MoxelEngine::RaycastHit lastHit{};
    static inline Ref<UICamera> current;
    static inline Ref<Camera> currentCamera;
    static inline int32_t currentTouchID = -1;
    static inline Ref<MouseOrTouch> currentTouch;
    static inline bool inputHasFocus = false;
    // Set from outside: a copy of every message, and the target of rays that hit nothing.
    static inline Ref<GameObject> genericEventHandler;
    static inline Ref<GameObject> fallThrough;

    const Ref<Camera>& cachedCamera();
    // The first enabled event camera on an active object, highest depth first.
    static Ref<UICamera> eventHandler();
    bool handlesEvents() { return SameObject(eventHandler(), Ref<UICamera>(this)); }
    static Ref<Camera> mainCamera();
    static Ref<GameObject> hoveredObject();
    static Ref<GameObject> selectedObject();
    static void set_selectedObject(const Ref<GameObject>& value);
    static Ref<UICamera> FindCameraForLayer(int32_t layer);

    // The nearest visible hit under the screen point through the event cameras.
    static bool Raycast(const Vector3& inPos, MoxelEngine::RaycastHit& hit);
    static bool IsVisible(const MoxelEngine::RaycastHit& hit);
    // To the object (nothing when it is none) and to the generic handler,
    // no receiver required.
    static void Notify(const Ref<GameObject>& go, const char* funcName, ostrac::Object* obj = nullptr);
    static void Highlight(const Ref<GameObject>& go, bool highlighted);
    static bool IsHighlighted(const Ref<GameObject>& go);
    void ShowTooltip(bool val);

    Ref<MouseOrTouch> GetTouch(int32_t id);
    void RemoveTouch(int32_t id);
    static int32_t CompareFunc(UICamera* a, UICamera* b);

    void ProcessMouse();
    void ProcessTouches();
    void ProcessOthers();
    void ProcessTouch(bool pressed, bool unpressed);

    static int32_t GetDirection(KeyCode up, KeyCode down);
    static int32_t GetDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1);
    static int32_t GetDirection(const Ref<String>& axis);

    // A threshold that is not a finite, non-negative number counts as the default.
    static float SafeThreshold(float value, float fallback);

    void Awake();
    void OnDestroy();
    void OnApplicationQuit();
    void FixedUpdate();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static Ref<ostrac::List<Ref<UICamera>>>& list();
    static Ref<ostrac::List<Ref<Highlighted>>>& highlighted();
    static Ref<MouseOrTouch>& mouse(int32_t button);
    static Ref<MouseOrTouch>& controller();
    // The ray's target: the hit's object, else fallThrough, else the generic handler.
    static Ref<GameObject> TargetAt(const Vector3& inPos);
    // Ends the press of a record whose touch vanished: OnPress false, no click, no drop.
    static void CancelPress(MouseOrTouch& touch);
    void ForwardTypedText();
    bool CancelKeyDown() const;

    std::vector<std::pair<int32_t, Ref<MouseOrTouch>>> mTouches;
    Ref<GameObject> mTooltip;
    Ref<Camera> mCam;
    float mTooltipTime = 0.0f;
    bool mIsEditor = false;

    static Ref<ostrac::List<Ref<UICamera>>> mList;
    static Ref<ostrac::List<Ref<Highlighted>>> mHighlighted;
    static Ref<GameObject> mSel;
    static Ref<MouseOrTouch> mMouse0;
    static Ref<MouseOrTouch> mMouse1;
    static Ref<MouseOrTouch> mMouse2;
    static Ref<GameObject> mHover;
    static Ref<MouseOrTouch> mController;
    static float mNextEvent;
};
}  // namespace toolkit
