/*
 * Finds the object under the mouse or a touch by casting rays through the registered cameras, and
 * sends it messages such as OnPress, OnClick, OnDrag and OnHover. Update drives a frame: mouse,
 * touches, then keys and controller for the selected object. Each source fills a MouseOrTouch
 * record, makes it currentTouch and hands it to ProcessTouch, which holds the shared press, drag,
 * click and drop rules. Selection, hover, highlight counts and the camera list are static, so all
 * cameras share them. Awake keeps that list sorted by depth, and the searches rely on its order.
 */
#include "Managed/Toolkit/Input/UICamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Managed/Engine/Input.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Input/EventArgument.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Runtime/Core/Assert.h"

namespace toolkit
{
// Ordered by falling camera depth once Awake has run; created on first use by list().
Ref<ostrac::List<Ref<UICamera>>> UICamera::mList;
Ref<ostrac::List<Ref<UICamera::Highlighted>>> UICamera::mHighlighted;
Ref<GameObject> UICamera::mSel;
Ref<UICamera::MouseOrTouch> UICamera::mMouse0;
Ref<UICamera::MouseOrTouch> UICamera::mMouse1;
Ref<UICamera::MouseOrTouch> UICamera::mMouse2;
Ref<GameObject> UICamera::mHover;
Ref<UICamera::MouseOrTouch> UICamera::mController;
// Time until which axis input is ignored, shared by the vertical and horizontal axes.
float UICamera::mNextEvent = 0.0f;

namespace
{
using MoxelEngine::Input;
using MoxelEngine::RaycastHit;

constexpr int32_t kMouseButtons = 3;

// KeyCode::None marks an unassigned key and must not reach Input.
bool KeyDown(MoxelEngine::KeyCode key) { return key != MoxelEngine::KeyCode::None && Input::GetKeyDown(key); }
bool KeyUp(MoxelEngine::KeyCode key) { return key != MoxelEngine::KeyCode::None && Input::GetKeyUp(key); }

// The text input takes letters as text: the object carries a behaviour of
// the text input's class name.
bool HasTextInput(GameObject& go)
{
    ComponentArray<MonoBehaviour> behaviours = go.GetComponents<MonoBehaviour>();
    for (int32_t i = 0; behaviours && i < behaviours.Length(); ++i)
    {
        // The class name is compared exactly, so a behaviour derived from the text input under
        // another name does not count.
        if (Alive(behaviours[i]) && std::strcmp(behaviours[i]->GetClass()->GetName(), UICamera::kTextInputClass) == 0)
            return true;
    }
    return false;
}
}  // namespace

Ref<ostrac::List<Ref<UICamera>>>& UICamera::list()
{
    if (!mList)
        mList = ostrac::List<Ref<UICamera>>::Create();
    return mList;
}

Ref<ostrac::List<Ref<UICamera::Highlighted>>>& UICamera::highlighted()
{
    if (!mHighlighted)
        mHighlighted = ostrac::List<Ref<Highlighted>>::Create();
    return mHighlighted;
}

// Returns the slot itself, creating its record on first use. The records live on between clicks,
// which is how clickTime can reveal a double click.
Ref<UICamera::MouseOrTouch>& UICamera::mouse(int32_t button)
{
    MOXEL_ASSERT(button >= 0 && button < kMouseButtons);
    Ref<MouseOrTouch>& record = button == 0 ? mMouse0 : button == 1 ? mMouse1 : mMouse2;
    if (!record)
        record = ostrac::New<MouseOrTouch>();
    return record;
}

Ref<UICamera::MouseOrTouch>& UICamera::controller()
{
    if (!mController)
        mController = ostrac::New<MouseOrTouch>();
    return mController;
}

// NaN, infinity and negative values give the fallback, while zero is a valid threshold and is
// kept.
float UICamera::SafeThreshold(float value, float fallback)
{
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}

const Ref<Camera>& UICamera::cachedCamera()
{
    // Fetched again whenever the cached component is missing or destroyed.
    if (!Alive(mCam))
        mCam = GetComponent<Camera>();
    return mCam;
}

// The list runs from high depth to low, so the first usable entry is the topmost camera. Returns
// null when none is live, enabled and active.
Ref<UICamera> UICamera::eventHandler()
{
    const Ref<ostrac::List<Ref<UICamera>>>& cams = list();
    for (int32_t i = 0; i < cams->Count(); ++i)
    {
        const Ref<UICamera>& cam = (*cams)[i];
        if (Alive(cam) && cam->enabled() && WispTools::GetActive(cam->gameObject()))
            return cam;
    }
    return nullptr;
}

Ref<Camera> UICamera::mainCamera()
{
    Ref<UICamera> handler = eventHandler();
    return Alive(handler) ? handler->cachedCamera() : nullptr;
}

Ref<GameObject> UICamera::hoveredObject() { return mouse(0)->current; }

Ref<GameObject> UICamera::selectedObject() { return mSel; }

void UICamera::set_selectedObject(const Ref<GameObject>& value)
{
    // Selecting the same object again sends nothing, so handlers may set the selection repeatedly
    // without repeated events.
    if (SameObject(mSel, value))
        return;
    if (Alive(mSel))
    {
        Ref<UICamera> uicam = FindCameraForLayer(mSel->layer());
        if (Alive(uicam))
        {
            current = uicam;
            currentCamera = uicam->mCam;
            // The old object hears of its deselection while mSel still refers to it; mSel changes
            // afterwards.
            Notify(mSel, "OnSelect", EventArgument(false).Get());
            if (uicam->useController || uicam->useKeyboard)
                Highlight(mSel, false);
            current = nullptr;
        }
    }
    // Assigned even if no camera draws the object's layer; in that case the selection changes
    // without OnSelect or a highlight.
    mSel = value;
    if (Alive(value))
    {
        Ref<UICamera> uicam = FindCameraForLayer(value->layer());
        if (Alive(uicam))
        {
            current = uicam;
            currentCamera = uicam->mCam;
            // With keys or a controller, selection acts as hover, so the object gets its highlight
            // before OnSelect(true).
            if (uicam->useController || uicam->useKeyboard)
                Highlight(value, true);
            Notify(value, "OnSelect", EventArgument(true).Get());
            current = nullptr;
        }
    }
}

Ref<UICamera> UICamera::FindCameraForLayer(int32_t layer)
{
    // Layer 5 gives the mask 32. The & 31 keeps the shift within the 32 bits of the mask.
    const int32_t layerMask = 1 << (layer & 31);
    const Ref<ostrac::List<Ref<UICamera>>>& cams = list();
    for (int32_t i = 0; i < cams->Count(); ++i)
    {
        const Ref<UICamera>& cam = (*cams)[i];
        if (!Alive(cam))
            continue;
        // Tests what the camera draws, not eventReceiverMask, and disabled cameras count too.
        const Ref<Camera>& camera = cam->cachedCamera();
        if (Alive(camera) && (camera->cullingMask() & layerMask) != 0)
            return cam;
    }
    return nullptr;
}

// Sorts higher depth first: depths 2 and 1 give -1, so a comes before b. Both must have a live
// Camera, which Awake ensures by filtering before it sorts.
int32_t UICamera::CompareFunc(UICamera* a, UICamera* b)
{
    const float depthA = a->cachedCamera()->depth();
    const float depthB = b->cachedCamera()->depth();
    if (depthA < depthB)
        return 1;
    if (depthA > depthB)
        return -1;
    return 0;
}

bool UICamera::IsVisible(const RaycastHit& hit)
{
    if (!Alive(hit.m_Collider))
        return false;
    Ref<UIPanel> panel = WispTools::FindInParents<UIPanel>(hit.m_Collider->gameObject().Get());
    // A collider outside any panel, or in one that does not clip, is visible; otherwise the hit
    // point must lie in the part the panel shows.
    return !Alive(panel) || panel->clipping() == UIDrawCall::Clipping::None || panel->IsVisible(hit.point());
}

// Tries the cameras from the top down. Besides filling hit, it leaves currentCamera at the last
// camera tried, and callers store that as the camera of a press.
bool UICamera::Raycast(const Vector3& inPos, RaycastHit& hit)
{
    const Ref<ostrac::List<Ref<UICamera>>>& cams = list();
    for (int32_t i = 0; i < cams->Count(); ++i)
    {
        Ref<UICamera> cam = (*cams)[i];
        if (!Alive(cam) || !cam->enabled() || !WispTools::GetActive(cam->gameObject()))
            continue;
        currentCamera = cam->cachedCamera();
        if (!Alive(currentCamera))
            continue;
        const Vector3 viewport = currentCamera->ScreenToViewportPoint(inPos);
        // The position lies outside this camera's rectangle, so a camera below may still take it.
        if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
            continue;
        const MoxelEngine::Ray ray = currentCamera->ScreenPointToRay(inPos);
        // A collider must be both drawn by the camera and accepted by its event mask.
        const int32_t mask = currentCamera->cullingMask() & cam->eventReceiverMask.value();
        // A range of zero or less means the full depth between the clip planes: near 1 and far 100
        // give 99.
        const float dist = cam->rangeDistance > 0.0f ? cam->rangeDistance
                                                     : currentCamera->farClipPlane() - currentCamera->nearClipPlane();
        // Without clipping the nearest hit decides, and a miss passes on to the next camera.
        if (!cam->clipRaycasts)
        {
            if (MoxelEngine::Physics::Raycast(ray, hit, dist, mask))
                return true;
            continue;
        }
        ostrac::Array<RaycastHit> hits = MoxelEngine::Physics::RaycastAll(ray, dist, mask);
        const int32_t count = hits ? hits.Length() : 0;
        if (count == 0)
            continue;
        if (count > 1)
        {
            RaycastHit* first = &hits[0];
            // RaycastAll promises no order, and the loop below takes the first visible hit, so the
            // nearest must come first.
            std::stable_sort(first, first + count,
                             [](const RaycastHit& a, const RaycastHit& b) { return a.m_Distance < b.m_Distance; });
        }
        for (int32_t h = 0; h < count; ++h)
        {
            if (IsVisible(hits[h]))
            {
                hit = hits[h];
                return true;
            }
        }
        // Every hit was clipped away: the ray ends here, later cameras are not tried.
        return false;
    }
    return false;
}

Ref<GameObject> UICamera::TargetAt(const Vector3& inPos)
{
    if (Raycast(inPos, lastHit))
        return lastHit.m_Collider->gameObject();
    // On a miss fallThrough takes the event, then genericEventHandler; the result may be null,
    // which Notify ignores.
    return Alive(fallThrough) ? fallThrough : genericEventHandler;
}

// Sends to the object and then to genericEventHandler, but once only if they are the same. A dead
// target ends it early, so the generic handler hears nothing either. An object without a matching
// method is no error.
void UICamera::Notify(const Ref<GameObject>& go, const char* funcName, ostrac::Object* obj)
{
    if (!Alive(go))
        return;
    const Ref<String> name = String::Create(funcName);
    go->SendMessage(name, obj, MoxelEngine::SendMessageOptions::DontRequireReceiver);
    if (Alive(genericEventHandler) && !SameObject(genericEventHandler, go))
        genericEventHandler->SendMessage(name, obj, MoxelEngine::SendMessageOptions::DontRequireReceiver);
}

// Counts the reasons an object is highlighted and sends OnHover only at the first and the last.
// Hover makes the count 1 and selection by keys 2; when the pointer leaves it falls to 1 silently,
// and deselection brings it to 0 and sends OnHover(false). Removing a highlight that was not there
// does nothing.
void UICamera::Highlight(const Ref<GameObject>& go, bool isHighlighted)
{
    if (!Alive(go))
        return;
    const Ref<ostrac::List<Ref<Highlighted>>>& list = highlighted();
    // Walks backwards because RemoveAt moves the later entries down; entries of destroyed objects
    // met on the way are dropped.
    for (int32_t i = list->Count() - 1; i >= 0; --i)
    {
        Ref<Highlighted> hl = (*list)[i];
        if (!hl || !Alive(hl->go))
        {
            list->RemoveAt(i);
            continue;
        }
        if (SameObject(hl->go, go))
        {
            if (isHighlighted)
                ++hl->counter;
            else if (--hl->counter < 1)
            {
                // Removed before the message, so IsHighlighted already says false inside the
                // handler.
                list->RemoveAt(i);
                Notify(go, "OnHover", EventArgument(false).Get());
            }
            return;
        }
    }
    if (isHighlighted)
    {
        Ref<Highlighted> hl = ostrac::New<Highlighted>();
        hl->go = go;
        hl->counter = 1;
        list->Add(hl);
        Notify(go, "OnHover", EventArgument(true).Get());
    }
}

bool UICamera::IsHighlighted(const Ref<GameObject>& go)
{
    const Ref<ostrac::List<Ref<Highlighted>>>& list = highlighted();
    for (int32_t i = list->Count() - 1; i >= 0; --i)
    {
        const Ref<Highlighted>& hl = (*list)[i];
        if (hl && Alive(hl->go) && SameObject(hl->go, go))
            return true;
    }
    return false;
}

void UICamera::ShowTooltip(bool val)
{
    // Zero means that no tooltip is pending, so showing or hiding one also disarms the timer.
    mTooltipTime = 0.0f;
    Notify(mTooltip, "OnTooltip", EventArgument(val).Get());
    if (!val)
        mTooltip = nullptr;
}

// Finds the record of a touch or adds a new one. Returned as a Ref by value, it stays valid when
// mTouches grows or the entry is erased.
Ref<UICamera::MouseOrTouch> UICamera::GetTouch(int32_t id)
{
    for (const auto& [touchID, record] : mTouches)
    {
        if (touchID == id)
            return record;
    }
    Ref<MouseOrTouch> record = ostrac::New<MouseOrTouch>();
    mTouches.emplace_back(id, record);
    return record;
}

void UICamera::RemoveTouch(int32_t id)
{
    std::erase_if(mTouches, [id](const auto& entry) { return entry.first == id; });
}

void UICamera::Awake()
{
    // The settings of the scene yield to what the platform offers; on the desktop outside the
    // editor they stay as they are.
    switch (Application::platform())
    {
        case MoxelEngine::RuntimePlatform::IPhonePlayer:
        case MoxelEngine::RuntimePlatform::Android:
            useMouse = false;
            useTouch = true;
            useKeyboard = false;
            useController = false;
            break;
        case MoxelEngine::RuntimePlatform::PS3:
        case MoxelEngine::RuntimePlatform::XBOX360:
            useMouse = false;
            useTouch = false;
            useKeyboard = false;
            useController = true;
            break;
        case MoxelEngine::RuntimePlatform::WindowsEditor:
        case MoxelEngine::RuntimePlatform::OSXEditor:
            // Lets Update run ProcessMouse for a touch setup in the editor, even with useMouse
            // off.
            mIsEditor = true;
            break;
        default:
            break;
    }
    const Vector3 mousePos = Input::mousePosition();
    // Starting from the real position keeps the first delta from being a jump from the default
    // position.
    mouse(0)->pos = Vector2(mousePos.x, mousePos.y);
    lastTouchPosition = mouse(0)->pos;

    const Ref<ostrac::List<Ref<UICamera>>>& cams = list();
    cams->Add(Ref<UICamera>(this));
    // The list is rebuilt rather than sorted in place, which also drops destroyed cameras and
    // those without a Camera, this one included. CompareFunc needs that.
    std::vector<Ref<UICamera>> sorted;
    for (int32_t i = 0; i < cams->Count(); ++i)
    {
        if (Alive((*cams)[i]) && Alive((*cams)[i]->cachedCamera()))
            sorted.push_back((*cams)[i]);
    }
    // Cameras of equal depth keep the order they had in the list.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Ref<UICamera>& a, const Ref<UICamera>& b) { return CompareFunc(a.Get(), b.Get()) < 0; });
    cams->Clear();
    for (const Ref<UICamera>& cam : sorted)
        cams->Add(cam);

    // An untouched mask becomes a copy of the culling mask at this moment. A layer the camera
    // starts to draw later gets no events until this mask includes it.
    if (eventReceiverMask.value() == kAllLayers && Alive(cachedCamera()))
        eventReceiverMask = MoxelEngine::LayerMask(cachedCamera()->cullingMask());
}

void UICamera::OnDestroy()
{
    const Ref<ostrac::List<Ref<UICamera>>>& cams = list();
    for (int32_t i = cams->Count() - 1; i >= 0; --i)
    {
        if ((*cams)[i].Get() == this)
            cams->RemoveAt(i);
    }
    // The last hit holds its collider's script object; with no event camera
    // left nothing casts again, and the hit would keep that object alive
    // after its scene is gone.
    if (cams->Count() == 0)
        lastHit = MoxelEngine::RaycastHit{};
}

// Clears the entries without sending OnHover(false).
void UICamera::OnApplicationQuit() { highlighted()->Clear(); }

// Refreshes the mouse target at the physics rate, so ProcessMouse can skip the cast in most idle
// frames. Fixed steps grow rare as time slows and stop at time scale zero, which is why
// ProcessMouse then casts for itself.
void UICamera::FixedUpdate()
{
    if (!useMouse || !Application::isPlaying() || !handlesEvents())
        return;
    Ref<GameObject> target = TargetAt(Input::mousePosition());
    for (int32_t button = 0; button < kMouseButtons; ++button)
        mouse(button)->current = target;
}

bool UICamera::CancelKeyDown() const
{
    if (cancelKey0 != KeyCode::None)
    {
        if (Input::GetKeyDown(cancelKey0))
            return true;
    }
    return cancelKey1 != KeyCode::None && Input::GetKeyDown(cancelKey1);
}

void UICamera::Update()
{
    if (!Application::isPlaying() || !handlesEvents())
        return;
    // Handlers can read which camera is sending; it is cleared at the end of the frame's work.
    current = Ref<UICamera>(this);

    // Thresholds that came from a scene as NaN or below zero count as their defaults.
    mouseDragThreshold = SafeThreshold(mouseDragThreshold, kDefaultMouseDragThreshold);
    mouseClickThreshold = SafeThreshold(mouseClickThreshold, kDefaultMouseClickThreshold);
    touchDragThreshold = SafeThreshold(touchDragThreshold, kDefaultTouchThreshold);
    touchClickThreshold = SafeThreshold(touchClickThreshold, kDefaultTouchThreshold);

    if (useMouse || (useTouch && mIsEditor))
        ProcessMouse();
    if (useTouch)
        ProcessTouches();

    // Clearing the selection here comes before ProcessOthers, so the cancel key normally deselects
    // the object instead of reaching it as an Escape OnKey.
    if (useMouse && Alive(mSel) && CancelKeyDown())
        set_selectedObject(nullptr);

    // The handlers run above may have changed or destroyed the selection, so it is tested after
    // them.
    if (Alive(mSel))
    {
        ForwardTypedText();
        ProcessOthers();
    }
    else
    {
        inputHasFocus = false;
    }

    if (useMouse && Alive(mHover))
    {
        const float scroll = Input::GetAxis(scrollAxisName);
        if (scroll != 0.0f)
            Notify(mHover, "OnScroll", EventArgument(scroll).Get());
        // A pending tooltip appears when its time has passed, or at once with Shift held.
        // ShowTooltip zeroes the time, so this does not repeat next frame.
        if (showTooltips && mTooltipTime != 0.0f &&
            (mTooltipTime < Time::realtimeSinceStartup() || Input::GetKey(KeyCode::LeftShift) ||
             Input::GetKey(KeyCode::RightShift)))
        {
            mTooltip = mHover;
            ShowTooltip(true);
        }
    }
    current = nullptr;
}

void UICamera::ForwardTypedText()
{
    Ref<String> typed = Input::inputString();
    std::u16string text = typed ? std::u16string(typed->GetChars(), typed->GetLength()) : std::u16string();
    // Delete reaches the text input as a backspace character after whatever else was typed in this
    // frame.
    if (useKeyboard && Input::GetKeyDown(KeyCode::Delete))
        text.push_back(kBackspace);
    if (text.empty())
        return;
    if (!stickyTooltip && Alive(mTooltip))
        ShowTooltip(false);
    Notify(mSel, "OnInput", String::CreateUtf16(text.data(), static_cast<int32_t>(text.size())).Get());
}

void UICamera::ProcessMouse()
{
    // In slow or stopped time FixedUpdate no longer keeps the target fresh, so a cast is made
    // every frame.
    bool updateRaycast = useMouse && Time::timeScale() < kSlowTimeScale;
    if (!updateRaycast)
    {
        for (int32_t button = 0; button < kMouseButtons; ++button)
        {
            // A press or release needs the exact target of this frame, not that of the last fixed
            // step.
            if (Input::GetMouseButton(button) || Input::GetMouseButtonUp(button))
            {
                updateRaycast = true;
                break;
            }
        }
    }

    MouseOrTouch& left = *mouse(0);
    const Vector3 mousePos = Input::mousePosition();
    left.pos = Vector2(mousePos.x, mousePos.y);
    // The delta needs the old position, so lastTouchPosition may be overwritten only after this
    // and the comparison below.
    left.delta = left.pos - lastTouchPosition;
    const bool moved = left.pos.x != lastTouchPosition.x || left.pos.y != lastTouchPosition.y;
    lastTouchPosition = left.pos;

    if (updateRaycast)
        left.current = TargetAt(mousePos);
    // All buttons share one pointer and target, but each record keeps its own press, drag and
    // click state.
    for (int32_t button = 1; button < kMouseButtons; ++button)
    {
        mouse(button)->pos = left.pos;
        mouse(button)->delta = left.delta;
        mouse(button)->current = left.current;
    }

    bool held = false;
    for (int32_t button = 0; button < kMouseButtons; ++button)
        held = held || Input::GetMouseButton(button);

    if (held)
    {
        // Holding a button cancels a pending tooltip.
        mTooltipTime = 0.0f;
    }
    else if (useMouse && moved && (!stickyTooltip || !SameObject(mHover, left.current)))
    {
        if (mTooltipTime != 0.0f)
            mTooltipTime = Time::realtimeSinceStartup() + tooltipDelay;
        else if (Alive(mTooltip))
            ShowTooltip(false);
    }

    // The old object loses its hover before the buttons are processed, and the new one gains it
    // after them. While a button is held neither happens, so hover stays where the press began.
    if (useMouse && !held && Alive(mHover) && !SameObject(mHover, left.current))
    {
        if (Alive(mTooltip))
            ShowTooltip(false);
        Highlight(mHover, false);
        mHover = nullptr;
    }

    if (useMouse)
    {
        for (int32_t button = 0; button < kMouseButtons; ++button)
        {
            const bool pressed = Input::GetMouseButtonDown(button);
            const bool unpressed = Input::GetMouseButtonUp(button);
            currentTouch = mouse(button);
            // Buttons 0, 1 and 2 become the IDs -1, -2 and -3.
            currentTouchID = -1 - button;
            // The camera of the press is restored on later frames, so drag and release handlers
            // see the same camera even when the pointer has moved over another one.
            if (pressed)
                currentTouch->pressedCam = currentCamera;
            else if (Alive(currentTouch->pressed))
                currentCamera = currentTouch->pressedCam;
            ProcessTouch(pressed, unpressed);
        }
        currentTouch = nullptr;
    }

    if (useMouse && !held && !SameObject(mHover, left.current))
    {
        // The delay starts afresh with each newly hovered object.
        mTooltipTime = Time::realtimeSinceStartup() + tooltipDelay;
        mHover = left.current;
        Highlight(mHover, true);
    }
}

// Ends a press without a click, selection or drop: the object hears OnPress(false) and nothing
// more.
void UICamera::CancelPress(MouseOrTouch& touch)
{
    if (Alive(touch.pressed))
        Notify(touch.pressed, "OnPress", EventArgument(false).Get());
    touch.pressed = nullptr;
    touch.dragStarted = false;
}

void UICamera::ProcessTouches()
{
    const int32_t count = Input::touchCount();
    std::vector<MoxelEngine::Touch> touches;
    touches.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
        touches.push_back(Input::GetTouch(i));

    // A touch that vanished without ending (the touch buffer cleared while a
    // finger was down) would keep its object pressed for good: release it as
    // a cancelled touch.
    auto present = [&](int32_t id) {
        return std::any_of(touches.begin(), touches.end(), [&](const MoxelEngine::Touch& touch) {
            return (allowMultiTouch ? touch.fingerId() : (touch.fingerId() == 0 ? 1 : -1)) == id;
        });
    };
    // Runs backwards since entries are erased. The record leaves the list before its handler runs,
    // and the local Ref keeps it alive until then.
    for (size_t i = mTouches.size(); i-- > 0;)
    {
        if (present(mTouches[i].first))
            continue;
        Ref<MouseOrTouch> vanished = mTouches[i].second;
        currentTouchID = mTouches[i].first;
        mTouches.erase(mTouches.begin() + static_cast<std::ptrdiff_t>(i));
        currentTouch = vanished;
        CancelPress(*vanished);
        currentTouch = nullptr;
    }

    for (const MoxelEngine::Touch& touch : touches)
    {
        int32_t id = touch.fingerId();
        if (!allowMultiTouch)
        {
            // In single-touch mode other fingers are ignored entirely.
            if (id != 0)
                continue;
            id = 1;
        }
        currentTouchID = id;
        currentTouch = GetTouch(id);
        MouseOrTouch& record = *currentTouch;

        const MoxelEngine::TouchPhase phase = touch.phase();
        // The record's touchBegan flag also starts a press, so a touch first seen after its Began
        // phase is not lost.
        const bool pressed = phase == MoxelEngine::TouchPhase::Began || record.touchBegan;
        const bool unpressed = phase == MoxelEngine::TouchPhase::Ended || phase == MoxelEngine::TouchPhase::Canceled;
        record.touchBegan = false;
        // A new finger on a record that is still pressed: the old press ends first, cancelled.
        if (pressed && Alive(record.pressed))
            CancelPress(record);

        // On a press the record still holds an earlier position, so the difference would be a
        // false movement.
        record.delta = pressed ? Vector2::zero() : touch.position() - record.pos;
        record.pos = touch.position();
        record.current = TargetAt(record.pos);
        lastTouchPosition = record.pos;

        // TargetAt has just changed currentCamera; a new press keeps that camera, and a running
        // one gets its own back.
        if (pressed)
            record.pressedCam = currentCamera;
        else if (Alive(record.pressed))
            currentCamera = record.pressedCam;

        ProcessTouch(pressed, unpressed);
        // Removed after ProcessTouch, which still needs the record for the click or drop.
        if (unpressed)
            RemoveTouch(id);
        currentTouch = nullptr;
    }
}

void UICamera::ProcessOthers()
{
    currentTouchID = kSubmitTouchID;
    currentTouch = controller();
    inputHasFocus = Alive(mSel) && HasTextInput(*mSel);

    const bool submitDown = KeyDown(submitKey0) || KeyDown(submitKey1);
    const bool submitUp = KeyUp(submitKey0) || KeyUp(submitKey1);
    if (submitDown || submitUp)
    {
        // The submit key acts as a press on the selected object. Pressed and current are then the
        // same, so releasing the key counts as a click. If both happen in one frame, the single
        // call handles the press and then the release.
        currentTouch->current = mSel;
        ProcessTouch(submitDown, submitUp);
    }

    int32_t vertical = 0;
    int32_t horizontal = 0;
    if (useKeyboard)
    {
        // With a text input selected, W, A, S and D are letters to type, so only the arrow keys
        // steer.
        if (inputHasFocus)
        {
            vertical += GetDirection(KeyCode::UpArrow, KeyCode::DownArrow);
            horizontal += GetDirection(KeyCode::RightArrow, KeyCode::LeftArrow);
        }
        else
        {
            vertical += GetDirection(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
            horizontal += GetDirection(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
        }
    }
    // Keys and controller add up: a key up (+1) and a stick down (-1) in one frame cancel out.
    if (useController)
    {
        if (verticalAxisName && verticalAxisName->GetLength() > 0)
            vertical += GetDirection(verticalAxisName);
        if (horizontalAxisName && horizontalAxisName->GetLength() > 0)
            horizontal += GetDirection(horizontalAxisName);
    }

    // Just the sign matters, so two sources that agree, giving 2, still send one OnKey.
    if (vertical != 0)
        Notify(mSel, "OnKey", EventArgument(vertical > 0 ? KeyCode::UpArrow : KeyCode::DownArrow).Get());
    if (horizontal != 0)
        Notify(mSel, "OnKey", EventArgument(horizontal > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow).Get());
    if (useKeyboard && Input::GetKeyDown(KeyCode::Tab))
        Notify(mSel, "OnKey", EventArgument(KeyCode::Tab).Get());
    if (KeyDown(cancelKey0))
        Notify(mSel, "OnKey", EventArgument(KeyCode::Escape).Get());
    if (KeyDown(cancelKey1))
        Notify(mSel, "OnKey", EventArgument(KeyCode::Escape).Get());
    currentTouch = nullptr;
}

// Runs one record through press, drag and release. The caller must have set currentTouch and its
// current target, and currentCamera to the camera concerned. Both flags may be true in one call.
void UICamera::ProcessTouch(bool pressed, bool unpressed)
{
    MOXEL_ASSERT(currentTouch);
    MouseOrTouch& touch = *currentTouch;
    const bool isMouse = currentTouch.Get() == mouse(0).Get();
    const float drag = isMouse ? mouseDragThreshold : touchDragThreshold;
    // For touches the click limit is at least a share of the screen height, so it grows with the
    // resolution.
    const float click =
        isMouse ? mouseClickThreshold : std::max(touchClickThreshold, kMinClickShareOfHeight * Screen::height());

    if (pressed)
    {
        if (Alive(mTooltip))
            ShowTooltip(false);
        touch.pressed = touch.current;
        touch.clickNotification = ClickNotification::Always;
        touch.totalDelta = Vector2::zero();
        touch.dragStarted = false;
        Notify(touch.pressed, "OnPress", EventArgument(true).Get());
        // Pressing anything but the selected object, empty space included, clears the selection;
        // the new one is set on release, if that proves to be a click.
        if (!SameObject(touch.pressed, mSel))
        {
            if (Alive(mTooltip))
                ShowTooltip(false);
            set_selectedObject(nullptr);
        }
    }
    else if (Alive(touch.pressed) && touch.delta.magnitude() != 0.0f)
    {
        touch.totalDelta = touch.totalDelta + touch.delta;
        const float mag = touch.totalDelta.magnitude();
        // A drag starts once the summed movement exceeds the threshold. With a threshold of 10,
        // moves of 3, 4 and 5 in one direction sum to 12 on the third, and the first OnDrag
        // carries all 12 so that the object catches up with the pointer.
        if (!touch.dragStarted && mag > drag)
        {
            touch.dragStarted = true;
            touch.delta = touch.totalDelta;
        }
        if (touch.dragStarted)
        {
            if (Alive(mTooltip))
                ShowTooltip(false);
            // Read before the handler runs, as the handler may change it: a click already ruled
            // out stays ruled out until the next press.
            const bool isDisabled = touch.clickNotification == ClickNotification::None;
            Notify(touch.pressed, "OnDrag", EventArgument(touch.delta).Get());
            if (isDisabled)
                touch.clickNotification = ClickNotification::None;
            else if (touch.clickNotification == ClickNotification::BasedOnDelta && mag > click)
                touch.clickNotification = ClickNotification::None;
        }
    }

    if (!unpressed)
        return;
    if (Alive(mTooltip))
        ShowTooltip(false);
    if (!Alive(touch.pressed))
        return;
    Notify(touch.pressed, "OnPress", EventArgument(false).Get());
    // The release ended the pressed look, so an object still under the pointer is told again that
    // it is hovered. This bypasses the highlight count, which has not changed.
    if (useMouse && SameObject(touch.pressed, mHover))
        Notify(touch.pressed, "OnHover", EventArgument(true).Get());

    // Releasing over the pressed object is a click. So is a release elsewhere after less than the
    // drag threshold, as when the object moved away from under the pointer, unless clicks were
    // ruled out.
    const bool isClick = SameObject(touch.pressed, touch.current) ||
                         (touch.clickNotification != ClickNotification::None && touch.totalDelta.magnitude() < drag);
    if (isClick)
    {
        if (!SameObject(touch.pressed, mSel))
        {
            // The press normally cleared the previous selection already, so the new one is written
            // directly.
            mSel = touch.pressed;
            Notify(touch.pressed, "OnSelect", EventArgument(true).Get());
        }
        // Selection happens regardless; only the click messages depend on this.
        if (touch.clickNotification != ClickNotification::None)
        {
            const float now = Time::realtimeSinceStartup();
            Notify(touch.pressed, "OnClick");
            // A double click is sent in addition to the second OnClick. As clickTime is then
            // renewed, a quick third click sends OnDoubleClick again.
            if (now < touch.clickTime + kDoubleClickSeconds)
                Notify(touch.pressed, "OnDoubleClick");
            touch.clickTime = now;
        }
    }
    else
    {
        // The object under the pointer receives the dragged one as its argument; with no target
        // nothing is sent.
        Notify(touch.current, "OnDrop", touch.pressed.Get());
    }
    // Mouse and controller records are reused, so the press must end here or the next movement
    // would continue it.
    touch.dragStarted = false;
    touch.pressed = nullptr;
}

// Reacts in the frame a key goes down, without repeating while it is held; if both go down
// together, up wins.
int32_t UICamera::GetDirection(KeyCode up, KeyCode down)
{
    if (Input::GetKeyDown(up))
        return 1;
    if (Input::GetKeyDown(down))
        return -1;
    return 0;
}

int32_t UICamera::GetDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1)
{
    if (Input::GetKeyDown(up0) || Input::GetKeyDown(up1))
        return 1;
    if (Input::GetKeyDown(down0) || Input::GetKeyDown(down1))
        return -1;
    return 0;
}

// Turns a held axis into steps: one at once, then one each time the repeat period has passed.
// Since the time is shared, a vertical step makes the horizontal read in the same frame return 0.
// Real time keeps this working while the game is paused.
int32_t UICamera::GetDirection(const Ref<String>& axis)
{
    const float now = Time::realtimeSinceStartup();
    if (now <= mNextEvent)
        return 0;
    const float v = Input::GetAxis(axis);
    if (v > kAxisPushed)
    {
        mNextEvent = now + kAxisRepeatSeconds;
        return 1;
    }
    if (v < -kAxisPushed)
    {
        mNextEvent = now + kAxisRepeatSeconds;
        return -1;
    }
    return 0;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UICamera::MouseOrTouch, ostrac::Object, "UICamera/MouseOrTouch")
{
    OSTRAC_FIELDS(pos, delta, totalDelta, pressedCam, current, pressed, clickTime, clickNotification, touchBegan,
                  dragStarted);
}

OSTRAC_GAME_CLASS(toolkit::UICamera::Highlighted, ostrac::Object, "UICamera/Highlighted")
{
    OSTRAC_FIELDS(go, counter);
}

OSTRAC_GAME_CLASS(toolkit::UICamera, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(useMouse, useTouch, allowMultiTouch, useKeyboard, useController, eventReceiverMask, clipRaycasts,
                  tooltipDelay, stickyTooltip, mouseDragThreshold, mouseClickThreshold, touchDragThreshold,
                  touchClickThreshold, rangeDistance, scrollAxisName, verticalAxisName, horizontalAxisName, submitKey0,
                  submitKey1, cancelKey0, cancelKey1);
    // The statics defined at the top are registered here, except mNextEvent, which is a plain
    // number.
    OSTRAC_STATIC_FIELD(showTooltips);
    OSTRAC_STATIC_FIELD(current);
    OSTRAC_STATIC_FIELD(currentCamera);
    OSTRAC_STATIC_FIELD(currentTouch);
    OSTRAC_STATIC_FIELD(genericEventHandler);
    OSTRAC_STATIC_FIELD(fallThrough);
    OSTRAC_STATIC_FIELD(mList).Private();
    OSTRAC_STATIC_FIELD(mHighlighted).Private();
    OSTRAC_STATIC_FIELD(mSel).Private();
    OSTRAC_STATIC_FIELD(mMouse0).Private();
    OSTRAC_STATIC_FIELD(mMouse1).Private();
    OSTRAC_STATIC_FIELD(mMouse2).Private();
    OSTRAC_STATIC_FIELD(mHover).Private();
    OSTRAC_STATIC_FIELD(mController).Private();
}
OSTRAC_GAME_ENUM(toolkit::UICamera::ClickNotification, "UICamera/ClickNotification");
