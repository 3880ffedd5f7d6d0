// GpuProgram: the base of a device's compiled program; devices delete it
// through its virtual destructor under the graphics device label.
#pragma once

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
};
