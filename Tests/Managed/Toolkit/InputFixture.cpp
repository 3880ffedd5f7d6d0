/*
 * Builds the world the input tests play in and drives it frame by frame. Construction sets up
 * physics, input, touches and the window size, and destruction undoes them together with the event
 * camera's static state. A test adds cameras and buttons, queues finger events or sets keys and
 * the mouse, then runs a frame; finger events reach the toolkit only once TouchFrame has closed
 * the touch buffer's frame. The buttons' listeners append their lines to one static log, which
 * TakeLog hands over and empties.
 */
#include "Tests/Managed/Toolkit/InputFixture.h"

#include <algorithm>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Transform.h"
#include "Platform/Host/HostTouch.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Support/HostFinger.h"

using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIEventListener;

namespace
{
// Cameras stand this far before the buttons, which lie at z 0.
constexpr float kCameraDistance = 10.0f;
constexpr double kStartSeconds = 1.0;

// A null object gets a printable name, so an event such as a drop with nothing dragged can still
// be logged.
std::string NameOf(GameObject* go) { return go ? ostrac::Utf8(go->name()) : "(none)"; }
}  // namespace

InputTest::InputTest() : m_Physics(ProduceObject<PhysicsManager>())
{
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, m_Physics);
    m_Physics->AwakeFromLoad(0);
    // AddButton makes its boxes triggers, so rays that passed through triggers would find no
    // button.
    m_Physics->SetRaycastsHitTriggers(true);
    SetManagerPtrInContext(kInputManagerSlot, &m_Input);
    GetTouchBuffer().Start();
    // The cameras turn screen points into rays over the window's size.
    m_SavedWindow = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(RenderWindowRect{0.0f, 0.0f, kScreenWidth, kScreenHeight});
    // Past the double-click time of a pointer's first click, as a running player is.
    AdvanceRealTime(kStartSeconds);
    // The log is static and outlives a test, so lines left by an earlier one are dropped here.
    s_Log.clear();
}

InputTest::~InputTest()
{
    ResetTouches();
    GetRenderManager().SetWindowRect(m_SavedWindow);
    // Both context slots are emptied before the physics manager is destroyed, so no lookup through
    // them finds a dead manager. m_Input is a member and is destroyed only after this body.
    SetManagerPtrInContext(kInputManagerSlot, nullptr);
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, nullptr);
    DestroySingleObject(m_Physics);
    // The event camera keeps these in static members, which would otherwise carry this test's
    // objects and handlers into the next one.
    toolkit::UICamera::set_selectedObject(nullptr);
    toolkit::UICamera::genericEventHandler = nullptr;
    toolkit::UICamera::fallThrough = nullptr;
    // The last hit holds its collider's script object.
    toolkit::UICamera::lastHit = MoxelEngine::RaycastHit{};
    // The pointer records of the mouse and the submit keys live for the
    // whole run, as in a player; each test starts with fresh ones, so no
    // click of an earlier test counts towards a double click.
    for (const char* record : {"mMouse0", "mMouse1", "mMouse2", "mController", "mHover"})
    {
        // Found by name at run time, so renaming one of these fields still compiles; it shows up
        // as a failed expectation here.
        const ostrac::Field* field = ostrac::ClassOf<toolkit::UICamera>()->FindField(record);
        EXPECT_NE(nullptr, field) << record;
        const ostrac::Object* none = nullptr;
        if (field != nullptr)
            field->SetValue(nullptr, &none);
    }
}

Ref<toolkit::UICamera> InputTest::AddEventCamera(const char* name, float depth, uint32_t cullingMask)
{
    return AddPixelCamera(name, depth, cullingMask)->AddComponent<toolkit::UICamera>();
}

Ref<GameObject> InputTest::AddPixelCamera(const char* name, float depth, uint32_t cullingMask)
{
    Ref<GameObject> go = Create(name);
    go->transform()->set_position(Vector3(0.0f, 0.0f, -kCameraDistance));
    Ref<MoxelEngine::Camera> camera = go->AddComponent<MoxelEngine::Camera>();
    camera->set_orthographic(true);
    // The orthographic size is half the height of the view: 640 / 2 = 320, so 640 world units fill
    // 640 pixels.
    camera->set_orthographicSize(kScreenHeight / 2.0f);
    ::Camera* native = NativeOf<::Camera>(camera.Get());
    native->SetDepth(depth);
    native->SetCullingMask(cullingMask);
    // From z -10 the camera sees z -9.7 to 90; the depth given to AddButton has to stay within
    // that.
    native->SetNear(0.3f);
    native->SetFar(100.0f);
    return go;
}

Ref<GameObject> InputTest::AddButton(const char* name, float x, float y, float width, float height, float depth)
{
    Ref<GameObject> go = Create(name);
    go->set_layer(kUILayer);
    // The world origin lies at the centre of the screen, and screen points count from the bottom
    // left. On the 1136 by 640 screen (568, 320) becomes (0, 0) and (100, 50) becomes (-468,
    // -270).
    go->transform()->set_position(Vector3(x - kScreenWidth / 2.0f, y - kScreenHeight / 2.0f, depth));
    Ref<MoxelEngine::BoxCollider> box = go->AddComponent<MoxelEngine::BoxCollider>();
    box->set_isTrigger(true);
    // The box has no thickness, so its hit plane is exactly the given depth.
    box->set_size(Vector3(width, height, 0.0f));

    Ref<UIEventListener> listener = UIEventListener::Get(go.Get());
    // The unary plus turns each lambda into a plain function pointer, which rules out captures.
    // That is why Write, LogVoid and the log are static.
    listener->onPress = UIEventListener::BoolDelegate::Create(
        +[](GameObject* g, bool state) { Write(NameOf(g) + ".onPress(" + (state ? "true" : "false") + ")"); });
    listener->onSelect = UIEventListener::BoolDelegate::Create(
        +[](GameObject* g, bool state) { Write(NameOf(g) + ".onSelect(" + (state ? "true" : "false") + ")"); });
    listener->onHover = UIEventListener::BoolDelegate::Create(
        +[](GameObject* g, bool state) { Write(NameOf(g) + ".onHover(" + (state ? "true" : "false") + ")"); });
    listener->onClick = UIEventListener::VoidDelegate::Create(+[](GameObject* g) { LogVoid(g, "onClick"); });
    listener->onDoubleClick =
        UIEventListener::VoidDelegate::Create(+[](GameObject* g) { LogVoid(g, "onDoubleClick"); });
    listener->onDrag = UIEventListener::VectorDelegate::Create(+[](GameObject* g, MoxelEngine::Vector2 delta) {
        // The cast cuts towards zero: a delta of 2.9 is logged as 2 and -2.9 as -2.
        Write(NameOf(g) + ".onDrag(" + std::to_string(static_cast<int>(delta.x)) + "," +
              std::to_string(static_cast<int>(delta.y)) + ")");
    });
    listener->onDrop = UIEventListener::ObjectDelegate::Create(
        +[](GameObject* g, GameObject* dragged) { Write(NameOf(g) + ".onDrop(" + NameOf(dragged) + ")"); });
    listener->onKey = UIEventListener::KeyCodeDelegate::Create(+[](GameObject* g, MoxelEngine::KeyCode key) {
        Write(NameOf(g) + ".onKey(" + std::to_string(static_cast<int>(key)) + ")");
    });
    listener->onInput = UIEventListener::StringDelegate::Create(
        +[](GameObject* g, ostrac::String* text) { Write(NameOf(g) + ".onInput(" + ostrac::Utf8(text) + ")"); });
    return go;
}

void InputTest::Write(const std::string& line) { s_Log.push_back(line); }

void InputTest::LogVoid(GameObject* go, const char* event) { Write(NameOf(go) + "." + event + "()"); }

std::vector<std::string> InputTest::TakeLog() { return std::exchange(s_Log, {}); }

void InputTest::Finger(uint64_t id, int32_t hostPhase, float x, float y)
{
    if (!IsHostTouchOver(hostPhase) && std::find(m_Down.begin(), m_Down.end(), id) == m_Down.end())
        m_Down.push_back(id);
    // Copied before an ending finger is removed, so its last event still lists it as down while
    // later events do not. With fingers 1 and 2 down, ending 1 passes {1, 2} and leaves m_Down as
    // {2}.
    std::vector<uint64_t> down = m_Down;
    if (IsHostTouchOver(hostPhase))
        std::erase(m_Down, id);
    // A finger that ends without having begun is not in m_Down; it is added to the copy so that
    // the list contains the event's own finger.
    if (std::find(down.begin(), down.end(), id) == down.end())
        down.push_back(id);
    HandFingerToTouchBuffer(id, hostPhase, x, y, kScreenWidth, kScreenHeight, down);
}

void InputTest::TouchFrame()
{
    GetTouchBuffer().CloseFrame();
    Frame();
}

void InputTest::Tap(float x, float y, uint64_t id)
{
    // Beginning and end go into separate frames, so the toolkit sees the finger down for one frame
    // before it lifts.
    Finger(id, kHostTouchBegan, x, y);
    TouchFrame();
    Finger(id, kHostTouchEnded, x, y);
    TouchFrame();
}

void InputTest::Key(MoxelEngine::KeyCode key, bool down) { m_Input.SetKeyState(static_cast<int32_t>(key), down); }

void InputTest::Mouse(float x, float y) { m_Input.SetMousePosition(Vector2f(x, y)); }

void InputTest::InputFrame()
{
    TouchFrame();
    // Comes after the toolkit's frame, because forgetting the key changes earlier would hide them
    // from it. TouchFrame alone does not do this.
    m_Input.EndFrame();
}
