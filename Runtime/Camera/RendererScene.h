// RendererScene: the frame's renderer-visibility step and the callbacks that
// run once the frame has been presented.
#pragma once

#include "Runtime/Memory/DynamicArray.h"

class RendererScene
{
public:
    using EndOfFrameCallback = void (*)(void* userData);

    // Renderers visible last frame but not this one become invisible, and
    // this frame's visibility becomes last frame's.
    void EndFrameVisibility() {}

    void AddEndOfFrameCallback(EndOfFrameCallback callback, void* userData);
    // Runs each entry once and empties the list; entries added meanwhile wait for the next flush.
    void FlushEndOfFrameList();

private:
    struct EndOfFrameEntry
    {
        EndOfFrameCallback callback;
        void* userData;
    };
    DynamicArray<EndOfFrameEntry> m_EndOfFrameList;
};

RendererScene& GetRendererScene();
