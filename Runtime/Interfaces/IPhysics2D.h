// IPhysics2D: what the rest of the engine asks of the 2D physics module,
// which installs itself with SetIPhysics2D. Only the collision messages'
// conversion exists yet.
#pragma once

// The module's record of one 2D collision, as the collision messages carry it.
struct Collision2D;

namespace ostrac
{
class Object;
template <class T>
class Ref;
}  // namespace ostrac

class IPhysics2D
{
public:
    // The scripts' Collision2D object for the record; null when it cannot be made.
    virtual ostrac::Ref<ostrac::Object> ConvertContactToMono(Collision2D* collision) = 0;

protected:
    ~IPhysics2D() = default;
};
