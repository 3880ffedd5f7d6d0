// The panel's registry of widgets and watched transforms, its once-per-frame
// rebuild and its draw calls and layers. Its clipping and visibility tests
// are in UIPanelClipping.cpp.
#include "Managed/Toolkit/Core/UIPanel.h"

#include <string>

#include "Managed/Engine/HideFlags.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
// Scratch list of GetChangeFlag, empty between calls; being static, it is shared by the panels.
std::vector<UINode*> UIPanel::mHierarchy;

const Ref<Transform>& UIPanel::cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = transform();
    return mTrans;
}

void UIPanel::set_debugInfo(DebugInfo value)
{
    // The draw calls are flagged again whether or not the value changed.
    mDebugInfo = value;
    const MoxelEngine::HideFlags flags =
        mDebugInfo == DebugInfo::Geometry
            ? static_cast<MoxelEngine::HideFlags>(static_cast<int32_t>(MoxelEngine::HideFlags::DontSave) |
                                                  static_cast<int32_t>(MoxelEngine::HideFlags::NotEditable))
            : MoxelEngine::HideFlags::HideAndDontSave;
    const BetterList<Ref<UIDrawCall>>& calls = drawCalls();
    for (int32_t i = 0; i < calls.size; ++i)
    {
        const Ref<GameObject> go = calls.buffer[i]->gameObject();
        WispTools::SetActiveSelf(go.Get(), false);
        go->set_hideFlags(flags);
        WispTools::SetActiveSelf(go.Get(), true);
    }
}

// Destroyed entries are dropped, walking backwards so that a removal does not shift an index still
// to be visited. The list returned is the member itself, so it must not be altered while a caller
// loops over it.
const BetterList<Ref<UIDrawCall>>& UIPanel::drawCalls()
{
    for (int32_t i = mDrawCalls.size - 1; i >= 0; --i)
    {
        if (!Alive(mDrawCalls.buffer[i]))
            mDrawCalls.RemoveAt(i);
    }
    return mDrawCalls;
}

UINode* UIPanel::GetNode(const Ref<Transform>& t)
{
    if (!t)
        return nullptr;
    const auto found = mChildIndex.find(t->GetInstanceID());
    return found != mChildIndex.end() ? found->second : nullptr;
}

bool UIPanel::WatchesTransform(const Ref<Transform>& t)
{
    return SameObject(t, cachedTransform()) || GetNode(t) != nullptr;
}

// Watches t and its ancestors up to the panel, stopping at the first one already watched. Returns
// the node of t itself, new or old, and null when t is none, destroyed or the panel's own
// transform. With A watched under the panel, adding its child B creates one node and returns it.
UINode* UIPanel::AddTransform(const Ref<Transform>& t)
{
    UINode* first = nullptr;
    const Ref<Transform> own = cachedTransform();
    for (Ref<Transform> walk = t; Alive(walk) && !SameObject(walk, own); walk = walk->parent())
    {
        if (UINode* existing = GetNode(walk))
        {
            if (first == nullptr)
                first = existing;
            break;
        }
        mChildren.push_back(std::make_unique<UINode>(walk));
        UINode* node = mChildren.back().get();
        mChildIndex.emplace(walk->GetInstanceID(), node);
        if (first == nullptr)
            first = node;
    }
    return first;
}

bool UIPanel::IsNodeNeeded(const UINode& node, const Ref<UIWidget>& leaving) const
{
    // Still carrying another registered widget, or the parent of another watched transform.
    if (node.widget && !SameObject(node.widget, leaving) && mWidgets.Contains(node.widget))
        return true;
    for (const std::unique_ptr<UINode>& other : mChildren)
    {
        if (other.get() == &node || !Alive(other->trans))
            continue;
        if (SameObject(other->trans->parent(), node.trans))
            return true;
    }
    return false;
}

void UIPanel::RemoveNodeAt(size_t index)
{
    // The index entry goes first, since its key is read from the node that the next line deletes.
    // Pointers to that node are invalid afterwards.
    mChildIndex.erase(mChildren[index]->trans->GetInstanceID());
    mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(index));
}

// Drops nodes from t upwards until one is still needed. With widgets B and C under a plain A,
// removing B leaves A because it is C's parent; removing C then drops both C and A.
void UIPanel::RemoveTransform(const Ref<Transform>& t, const Ref<UIWidget>& leaving)
{
    const Ref<Transform> own = cachedTransform();
    for (Ref<Transform> walk = t; Alive(walk) && !SameObject(walk, own); walk = walk->parent())
    {
        UINode* node = GetNode(walk);
        if (node == nullptr || IsNodeNeeded(*node, leaving))
            return;
        for (size_t i = 0; i < mChildren.size(); ++i)
        {
            if (mChildren[i].get() == node)
            {
                RemoveNodeAt(i);
                break;
            }
        }
    }
}

void UIPanel::FileChanged(const Ref<Material>& mat)
{
    // A material is listed once however many widgets report it, so LateUpdate fills it once per
    // rebuild.
    if (mChanged.Contains(mat))
        return;
    mChanged.Add(mat);
    mChangedLastFrame = true;
}

void UIPanel::AddWidget(const Ref<UIWidget>& w)
{
    if (!Alive(w))
        return;
    UINode* node = AddTransform(w->cachedTransform());
    if (node == nullptr)
    {
        const std::string message =
            std::string(kNoRootError) + Utf8(WispTools::GetHierarchy(w->gameObject().Get())) + kNoRootHint;
        Debug::LogError(String::Create(message.c_str()).Get(), w->gameObject().Get());
        return;
    }
    // Set before the duplicate test below: after OnDisable and OnEnable the widget is still
    // registered, but its node is new and has no widget yet.
    node->widget = w;
    if (mWidgets.Contains(w))
        return;
    mWidgets.Add(w);
    FileChanged(w->material());
    mDepthChanged = true;
    mWidgetsAdded = true;
}

// The widget stays in mWidgets until the end, so RemoveTransform is told which widget is leaving;
// otherwise its own entry would count as a reason to keep the node.
void UIPanel::RemoveWidget(const Ref<UIWidget>& w)
{
    if (!w)
        return;
    const Ref<Transform> t = w->cachedTransform();
    if (UINode* node = GetNode(t))
    {
        // Fill skips widgets whose flag is not 1, so the loss of a hidden one calls for no refill.
        if (node->visibleFlag() == 1)
            FileChanged(w->material());
        RemoveTransform(t, w);
        // The node can outlast the widget as the parent of another watched transform, and must
        // then let go of it.
        if (UINode* kept = GetNode(t); kept != nullptr && SameObject(kept->widget, w))
            kept->widget = nullptr;
    }
    mWidgets.Remove(w);
}

void UIPanel::MarkMaterialAsChanged(const Ref<Material>& mat, bool sort)
{
    if (!Alive(mat))
        return;
    if (sort)
        mDepthChanged = true;
    FileChanged(mat);
}

void UIPanel::Refresh()
{
    const ComponentArray<UIWidget> found = GetComponentsInChildren<UIWidget>();
    if (found)
    {
        for (const Ref<UIWidget>& widget : found)
            widget->Update();
    }
    LateUpdate();
}

// The nearest panel at or above trans wins. Failing that, one is added to the topmost ancestor,
// though not for a transform without a parent, and the objects below take its layer.
Ref<UIPanel> UIPanel::Find(const Ref<Transform>& trans, bool createIfMissing)
{
    Ref<Transform> walk = trans;
    Ref<Transform> top;
    while (Alive(walk))
    {
        if (const Ref<UIPanel> panel = walk->GetComponent<UIPanel>(); Alive(panel))
            return panel;
        top = walk;
        walk = walk->parent();
    }
    if (!createIfMissing || !Alive(trans) || !Alive(trans->parent()))
        return nullptr;
    Ref<UIPanel> made = top->gameObject()->AddComponent<UIPanel>();
    if (Alive(made))
        SetChildLayer(made->cachedTransform(), made->gameObject()->layer());
    return made;
}

// Stops at a child that has its own panel, leaving that child and everything under it on its
// layer.
void UIPanel::SetChildLayer(const Ref<Transform>& t, int32_t layer)
{
    const int32_t count = t->childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const Ref<Transform> child = t->GetChild(i);
        if (Alive(child->GetComponent<UIPanel>()))
            continue;
        child->gameObject()->set_layer(layer);
        SetChildLayer(child, layer);
    }
}

// Keeps one draw call per material. A new one is a separate object that survives scene loads, so
// the panel destroys it itself, in Fill or OnDisable. mat must exist when one is to be made, since
// its name is read.
Ref<UIDrawCall> UIPanel::GetDrawCall(const Ref<Material>& mat, bool createIfMissing)
{
    const BetterList<Ref<UIDrawCall>>& calls = drawCalls();
    for (int32_t i = 0; i < calls.size; ++i)
    {
        if (SameObject(calls.buffer[i]->material(), mat))
            return calls.buffer[i];
    }
    if (!createIfMissing)
        return nullptr;
    const std::string name = std::string(kDrawCallNamePrefix) + Utf8(mat->name()) + "]";
    const Ref<GameObject> go = GameObject::Create(String::Create(name.c_str()));
    MoxelEngine::Object::DontDestroyOnLoad(go);
    go->set_layer(gameObject()->layer());
    Ref<UIDrawCall> call = go->AddComponent<UIDrawCall>();
    call->set_material(mat);
    mDrawCalls.Add(call);
    return call;
}

// Takes the flag of the nearest watched ancestor that has one, or 0 when the walk leaves the
// watched transforms first. Undecided ancestors on the way get the same answer, which shortens
// later walks. With A at 1, its child B at -1 and B's child C at -1, asking for C returns 1 and
// sets B to 1; storing it in C is left to the caller.
int32_t UIPanel::GetChangeFlag(UINode& start)
{
    if (start.changeFlag != -1)
        return start.changeFlag;
    int32_t result = 0;
    for (Ref<Transform> walk = start.trans->parent(); Alive(walk); walk = walk->parent())
    {
        UINode* node = GetNode(walk);
        if (node == nullptr)
            break;
        if (node->changeFlag != -1)
        {
            result = node->changeFlag;
            break;
        }
        mHierarchy.push_back(node);
    }
    for (UINode* node : mHierarchy)
        node->changeFlag = result;
    mHierarchy.clear();
    return result;
}

void UIPanel::UpdateTransforms()
{
    mChangedLastFrame = false;
    const bool shouldCull = mCullTime < Time::realtimeSinceStartup();
    bool transformsChanged = false;
    // A static panel skips the per-node checks unless a widget was added or culling switched; its
    // nodes then keep the 0 that UpdateWidgets left in changeFlag.
    if (!widgetsAreStatic || mWidgetsAdded || shouldCull != mCulled)
    {
        const size_t count = mChildren.size();
        for (size_t i = 0; i < count; ++i)
        {
            UINode& node = *mChildren[i];
            if (!Alive(node.trans))
            {
                // Destroyed transforms are only noted here and removed after the loop, which
                // relies on a fixed count and fixed indices.
                mRemoved.push_back(node.trans->GetInstanceID());
                continue;
            }
            // -1 means that the node itself stayed put but an ancestor may have moved;
            // GetChangeFlag settles that.
            if (node.HasChanged())
            {
                node.changeFlag = 1;
                transformsChanged = true;
            }
            else
                node.changeFlag = -1;
        }
        for (int32_t id : mRemoved)
        {
            for (size_t i = 0; i < mChildren.size(); ++i)
            {
                if (mChildren[i]->trans->GetInstanceID() == id)
                {
                    RemoveNodeAt(i);
                    break;
                }
            }
        }
        mRemoved.clear();
    }
    // When culling comes back on, the stored flags date from the time without it, so the widgets
    // are tested again.
    if (!mCulled && shouldCull)
        mCheckVisibility = true;
    if (mCheckVisibility || transformsChanged || mRebuildAll)
    {
        for (const std::unique_ptr<UINode>& owned : mChildren)
        {
            UINode& node = *owned;
            if (!node.widget)
                continue;
            int32_t visible = 1;
            if (shouldCull || transformsChanged)
            {
                if (node.changeFlag == -1)
                    node.changeFlag = GetChangeFlag(node);
                // The visibility test runs only when one is due or the node changed; otherwise the
                // stored answer stands.
                if (shouldCull)
                    visible = (mCheckVisibility || node.changeFlag == 1) ? (IsVisible(*node.widget) ? 1 : 0)
                                                                         : node.visibleFlag();
            }
            // Going from 1 to 0 still files the material, so that the widget's quads leave the
            // draw call. Staying at 0 files nothing, even if the widget moved. A flag of -1
            // differs from both answers, so the first one replaces it.
            const int32_t old = node.visibleFlag();
            if (visible != old)
                node.changeFlag = 1;
            else if (node.changeFlag != 1)
                continue;
            if (visible == 1 || old != 0)
            {
                node.set_visibleFlag(visible);
                FileChanged(node.widget->material());
            }
        }
    }
    mCulled = shouldCull;
    mCheckVisibility = false;
    mWidgetsAdded = false;
}

void UIPanel::UpdateWidgets()
{
    for (const std::unique_ptr<UINode>& owned : mChildren)
    {
        UINode& node = *owned;
        if (node.visibleFlag() == 1 && node.widget)
        {
            if (node.widget->UpdateGeometry(mWorldToLocal, node.changeFlag == 1, generateNormals))
                FileChanged(node.widget->material());
        }
        node.changeFlag = 0;
    }
}

// Collects the visible widgets of one material in mWidgets order and hands them over as a single
// mesh; if nothing was collected, the material's draw call is destroyed. The buffers serve one
// material after another, so they must be empty on entry and are cleared at the end.
void UIPanel::Fill(const Ref<Material>& mat)
{
    for (int32_t i = mWidgets.size - 1; i >= 0; --i)
    {
        if (!Alive(mWidgets.buffer[i]))
            mWidgets.RemoveAt(i);
    }
    for (int32_t i = 0; i < mWidgets.size; ++i)
    {
        const Ref<UIWidget>& w = mWidgets.buffer[i];
        if (w->visibleFlag() != 1 || !SameObject(w->material(), mat))
            continue;
        if (GetNode(w->cachedTransform()) != nullptr)
            w->WriteToBuffers(mVerts, mUvs, mCols, generateNormals ? &mNorms : nullptr,
                              generateNormals ? &mTans : nullptr);
        else
        {
            const std::string message =
                std::string(kNoTransformError) + Utf8(WispTools::GetHierarchy(w->gameObject().Get()));
            Debug::LogError(String::Create(message.c_str()).Get(), this);
        }
    }
    if (mVerts.size > 0)
    {
        const Ref<UIDrawCall> call = GetDrawCall(mat, true);
        call->set_depthPass(depthPass);
        call->Set(mVerts, generateNormals ? &mNorms : nullptr, generateNormals ? &mTans : nullptr, mUvs, mCols);
    }
    else if (const Ref<UIDrawCall> call = GetDrawCall(mat, false); Alive(call))
    {
        mDrawCalls.Remove(call);
        WispTools::DestroyImmediate(call->gameObject().Get());
    }
    mVerts.Clear();
    mNorms.Clear();
    mTans.Clear();
    mUvs.Clear();
    mCols.Clear();
}

// The event camera that sees the layer first, else any active camera that does.
Ref<Camera> UIPanel::FindCamera(int32_t layer) const
{
    if (Ref<UICamera> uicam = UICamera::FindCameraForLayer(layer); Alive(uicam))
        return uicam->cachedCamera();
    return WispTools::FindCameraForLayer(layer);
}

// Draw calls are created without a parent, so they are given the layer separately from the panel's
// children. Storing mLayer keeps LateUpdate from repeating this until the layer changes again.
void UIPanel::ApplyLayer(int32_t layer)
{
    mLayer = layer;
    mCam = FindCamera(layer);
    SetChildLayer(cachedTransform(), layer);
    const BetterList<Ref<UIDrawCall>>& calls = drawCalls();
    for (int32_t i = 0; i < calls.size; ++i)
        calls.buffer[i]->gameObject()->set_layer(layer);
}

void UIPanel::Start()
{
    mLayer = gameObject()->layer();
    mCam = FindCamera(mLayer);
}

// OnDisable kept mWidgets but dropped the nodes, so each widget is added again to get one.
// AddWidget files no material for a widget already listed, so mRebuildAll makes the next
// UpdateTransforms go through the widgets.
void UIPanel::OnEnable()
{
    const int32_t count = mWidgets.size;
    for (int32_t i = 0; i < count; ++i)
        AddWidget(mWidgets.buffer[i]);
    mRebuildAll = true;
}

// Destroys the draw calls and forgets the nodes, but keeps mWidgets, since OnEnable works from it.
void UIPanel::OnDisable()
{
    for (int32_t i = mDrawCalls.size - 1; i >= 0; --i)
    {
        if (Alive(mDrawCalls.buffer[i]))
            WispTools::DestroyImmediate(mDrawCalls.buffer[i]->gameObject().Get());
    }
    mDrawCalls.Clear();
    mChanged.Clear();
    mChildren.clear();
    mChildIndex.clear();
}

// The order matters: UpdateTransforms settles visibility and change flags, UpdateWidgets uses them
// and files more materials, and the sort must come before Fill, which writes quads in list order.
void UIPanel::LateUpdate()
{
    // The matrix is taken afresh: scripts may have moved the panel since a
    // visibility test of this frame's time cached it.
    UpdateTransformMatrix(true);
    UpdateTransforms();
    if (gameObject()->layer() != mLayer)
        ApplyLayer(gameObject()->layer());
    UpdateWidgets();
    if (mDepthChanged)
    {
        mDepthChanged = false;
        mWidgets.Sort(&UIWidget::CompareFunc);
    }
    for (int32_t i = 0; i < mChanged.size; ++i)
        Fill(mChanged.buffer[i]);
    UpdateDrawcalls();
    mChanged.Clear();
    mRebuildAll = false;
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIPanel::DebugInfo, "UIPanel/DebugInfo");
OSTRAC_GAME_CLASS(toolkit::UIPanel, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(showInPanelTool, generateNormals, depthPass, widgetsAreStatic);
    // These private fields carry SerializeField so that they are saved like the public ones above.
    OSTRAC_FIELDS(mDebugInfo, mClipping, mClipRange, mClipSoftness).Private().Attribute<MoxelEngine::SerializeField>();
}
