#include "Runtime/Camera/RendererScene.h"

#include <utility>

void RendererScene::AddEndOfFrameCallback(EndOfFrameCallback callback, void* userData)
{
    m_EndOfFrameList.push_back(EndOfFrameEntry{callback, userData});
}

void RendererScene::FlushEndOfFrameList()
{
    DynamicArray<EndOfFrameEntry> due;
    std::swap(due, m_EndOfFrameList);
    for (const EndOfFrameEntry& entry : due)
        entry.callback(entry.userData);
}

RendererScene& GetRendererScene()
{
    static RendererScene s_RendererScene;
    return s_RendererScene;
}
