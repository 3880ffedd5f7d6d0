// The canvas update registry's queues and stages, and its registration.
#include "Managed/EngineUI/CanvasUpdateRegistry.h"

#include <string>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Core/Assert.h"

namespace MoxelEngine::UI
{
namespace
{
// Script objects begin with their object header, so the most-derived
// address is the script object's: no cross-cast on every registration.
ostrac::Object* AsObject(ICanvasElement* element)
{
    // A cast to void* yields the start of the whole object, and null for null, which the
    // registering methods test for.
    ostrac::Object* object = static_cast<ostrac::Object*>(dynamic_cast<void*>(element));
    MOXEL_ASSERT(object == dynamic_cast<ostrac::Object*>(element));
    return object;
}
// The checked way back: null when the object is not an element.
ICanvasElement* AsElement(ostrac::Object* object) { return dynamic_cast<ICanvasElement*>(object); }

// An engine object by its own text, any other element by its class.
ostrac::Ref<ostrac::String> TextOf(ICanvasElement* element)
{
    if (auto* engineObject = dynamic_cast<MoxelEngine::Object*>(element))
        return engineObject->ToString();
    ostrac::Object* object = AsObject(element);
    return ostrac::String::Create(object ? ostrac::GetTypeFullName(object->GetClass()->GetType()).c_str() : "null");
}

void LogRefusal(const char* format, ICanvasElement* element)
{
    Debug::LogError(MoxelString::Format(format, TextOf(element)).Get());
}
}  // namespace

CanvasUpdateRegistry::CanvasUpdateRegistry()
{
    // PerformUpdate is static and fetches the registry through instance(), so the delegate carries
    // no object.
    Canvas::add_willRenderCanvases(Canvas::WillRenderCanvases::Create(&PerformUpdate).Get());
}

CanvasUpdateRegistry* CanvasUpdateRegistry::instance()
{
    // Each construction subscribes PerformUpdate, so a second registry would run the update twice
    // for one event.
    if (!s_Instance)
        s_Instance = ostrac::New<CanvasUpdateRegistry>();
    return s_Instance.Get();
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element)
{
    // The two queues refuse separately: during the layout stages the element stays in the layout
    // queue but still leaves the graphic one.
    instance()->InternalUnRegisterCanvasElementForLayoutRebuild(element);
    instance()->InternalUnRegisterCanvasElementForGraphicRebuild(element);
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    // Needs no check for running stages: RunStages reads the count on every step and reaches an
    // element appended during the walk. A null element is dropped.
    if (ostrac::Object* object = AsObject(element))
        m_LayoutRebuildQueue->Add(object);
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    if (m_PerformingGraphicUpdate)
    {
        LogRefusal(kGraphicRebuildRefused, element);
        return;
    }
    if (ostrac::Object* object = AsObject(element))
        m_GraphicRebuildQueue->Add(object);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    // RunStages walks by index and caches its entries by the same index; a removal could shift
    // elements away from their entries.
    if (m_PerformingLayoutUpdate)
    {
        LogRefusal(kRebuildRemovalRefused, element);
        return;
    }
    m_LayoutRebuildQueue->Remove(AsObject(element));
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    if (m_PerformingGraphicUpdate)
    {
        LogRefusal(kRebuildRemovalRefused, element);
        return;
    }
    m_GraphicRebuildQueue->Remove(AsObject(element));
}

bool CanvasUpdateRegistry::ObjectValidForUpdate(ICanvasElement* element, MoxelEngine::Object* engineObject)
{
    // A destroyed engine object can still have a non-null pointer, so the pointer test alone would
    // let it through.
    if (engineObject != nullptr)
        return !MoxelEngine::Object::EqualsNull(engineObject);
    return element != nullptr;
}

int32_t CanvasUpdateRegistry::ParentCount(Transform* child)
{
    if (child == nullptr)
        return 0;
    int32_t count = 0;
    // A root counts 0, its child 1, its grandchild 2.
    for (ostrac::Ref<Transform> parent = child->parent(); parent; parent = parent->parent())
        ++count;
    return count;
}

void CanvasUpdateRegistry::RunStages(ElementQueue& queue, CanvasUpdate first, CanvasUpdate last)
{
    // Each element's interface and engine object, found once for all the
    // stages: elements are only appended while the stages run.
    struct Entry
    {
        ICanvasElement* element;
        MoxelEngine::Object* engineObject;
    };
    ostrac::ScriptVector<Entry> entries;
    entries.reserve(static_cast<size_t>(queue.Count()));
    for (int32_t stage = static_cast<int32_t>(first); stage <= static_cast<int32_t>(last); ++stage)
    {
        // The count is read on every step: elements queued by a rebuild
        // are reached in this stage and the later ones.
        for (int32_t i = 0; i < queue.Count(); ++i)
        {
            // True when the walk first reaches a position, usually in the first stage. With three
            // elements queued, a fourth added during Layout is met at i = 3 with three entries
            // cached; it gets Layout and PostLayout but no Prelayout.
            if (static_cast<size_t>(i) == entries.size())
            {
                ICanvasElement* element = AsElement(queue.Get(i));
                entries.push_back(Entry{element, dynamic_cast<MoxelEngine::Object*>(element)});
            }
            // The reference holds through Rebuild(): entries grows only at the top of this loop.
            const Entry& entry = entries[static_cast<size_t>(i)];
            // Asked again in every stage, since an earlier rebuild may have destroyed the object.
            if (!ObjectValidForUpdate(entry.element, entry.engineObject))
                continue;
            ostrac::Ref<ostrac::Exception> raised;
            // Catches a script exception for this one element, so the remaining elements and
            // stages still run and the caller gets to clear the queue and its flag.
            ostrac::CallScript(
                [&] {
                    entry.element->Rebuild(static_cast<CanvasUpdate>(stage));
                    return 0;
                },
                &raised);
            if (raised)
            {
                ostrac::Ref<Transform> context = entry.element->transform();
                Debug::LogException(raised.Get(), context.Get());
            }
        }
    }
}

void CanvasUpdateRegistry::PerformUpdate()
{
    CanvasUpdateRegistry& registry = *instance();
    auto gone = [](ostrac::Object* object) {
        ICanvasElement* element = AsElement(object);
        return element == nullptr || element->IsDestroyed();
    };
    // Has to come before the sort, whose key calls transform() on each element without a null
    // test. It also runs before the flags are set, while neither queue is being walked.
    registry.m_LayoutRebuildQueue->RemoveAll(gone);
    registry.m_GraphicRebuildQueue->RemoveAll(gone);

    registry.m_PerformingLayoutUpdate = true;
    // Nearest the root first, each element's parent count counted once.
    registry.m_LayoutRebuildQueue->SortByKey(
        [](ostrac::Object* object) { return ParentCount(AsElement(object)->transform().Get()); });
    RunStages(*registry.m_LayoutRebuildQueue, CanvasUpdate::Prelayout, CanvasUpdate::PostLayout);
    // Emptied while the flag still refuses removals; all queued elements go, including those whose
    // rebuild threw.
    registry.m_LayoutRebuildQueue->Clear();
    registry.m_PerformingLayoutUpdate = false;

    // The layout queue is already empty here, so a layout rebuild asked for by a graphic's rebuild
    // waits for the next update.
    registry.m_PerformingGraphicUpdate = true;
    // Includes graphics queued during the layout stages just run. This queue is not sorted by
    // depth.
    RunStages(*registry.m_GraphicRebuildQueue, CanvasUpdate::PreRender, CanvasUpdate::LatePreRender);
    registry.m_GraphicRebuildQueue->Clear();
    registry.m_PerformingGraphicUpdate = false;
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::CanvasUpdate);
MOXEL_UI_INTERFACE(MoxelEngine::UI::ICanvasElement) {}
MOXEL_UI_CLASS(MoxelEngine::UI::CanvasUpdateRegistry, ostrac::Object)
{
    OSTRAC_FIELDS(m_PerformingLayoutUpdate, m_PerformingGraphicUpdate, m_LayoutRebuildQueue, m_GraphicRebuildQueue)
        .Private();
    OSTRAC_STATIC_FIELD(s_Instance).Private();
}
