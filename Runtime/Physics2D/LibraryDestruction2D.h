// The world's destruction listener: when the library destroys a joint or a
// fixture on its own (with the body it belongs to), the component that
// held it lets go of its pointer.
#pragma once

#include <box2d/b2_world_callbacks.h>

class LibraryDestruction2D final : public b2DestructionListener
{
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};
