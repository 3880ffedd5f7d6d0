#include "Managed/Toolkit/Tools/WispDebug.h"

#include "Managed/Engine/Debug.h"

namespace toolkit
{
Ref<ostrac::List<Ref<String>>> WispDebug::mLines;
Ref<WispDebug> WispDebug::mInstance;

const Ref<ostrac::List<Ref<String>>>& WispDebug::lines()
{
    if (!mLines)
        mLines = ostrac::List<Ref<String>>::Create();
    return mLines;
}

void WispDebug::Log(const Ref<String>& text)
{
    if (!Application::isPlaying())
    {
        Debug::Log(text.Get());
        return;
    }
    const Ref<ostrac::List<Ref<String>>>& stored = lines();
    if (stored->Count() >= kMaxLines)
        stored->RemoveAt(0);
    stored->Add(text);
    if (Alive(mInstance))
        return;
    const Ref<GameObject> go = GameObject::Create(String::Create(kObjectName));
    mInstance = go->AddComponent<WispDebug>();
    MoxelEngine::Object::DontDestroyOnLoad(go);
}

void WispDebug::DrawBounds(const Bounds& b)
{
    const Vector3 c = b.center();
    const Vector3 v0 = b.min();
    const Vector3 v1 = b.max();
    const Color red = Color::red();
    Debug::DrawLine(Vector3(v0.x, v0.y, c.z), Vector3(v1.x, v0.y, c.z), red);
    Debug::DrawLine(Vector3(v0.x, v0.y, c.z), Vector3(v0.x, v1.y, c.z), red);
    Debug::DrawLine(Vector3(v1.x, v0.y, c.z), Vector3(v1.x, v1.y, c.z), red);
    Debug::DrawLine(Vector3(v0.x, v1.y, c.z), Vector3(v1.x, v1.y, c.z), red);
}

void WispDebug::OnGUI()
{
    const Ref<ostrac::List<Ref<String>>>& stored = lines();
    for (int32_t i = 0; i < stored->Count(); ++i)
        MoxelEngine::GUILayout::Label((*stored)[i]);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::WispDebug, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(mLines).Private();
    OSTRAC_STATIC_FIELD(mInstance).Private();
}
