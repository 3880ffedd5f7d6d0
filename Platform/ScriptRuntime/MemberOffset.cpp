// The start-up check of the member-pointer layout that field offsets rely on.
#include "Platform/ScriptRuntime/MemberOffset.h"

#include "Runtime/Core/LogMessage.h"

namespace ostrac::detail
{
namespace
{
struct PlainProbe
{
    char first;
    double second;
};

struct ProbeBase
{
    int32_t inherited = 0;
};
struct ProbeOtherBase
{
    int64_t padding = 0;
};
// Like a script class: a vtable pointer first, then the bases; the inherited
// member so sits at another offset here than in its own class.
struct ProbeDerived : ProbeOtherBase, ProbeBase
{
    virtual ~ProbeDerived() = default;
    int16_t own = 0;
};

template <class M, class T>
bool OffsetMatches(const T& object, M T::*member)
{
    const char* start = reinterpret_cast<const char*>(&object);
    const char* field = reinterpret_cast<const char*>(&(object.*member));
    return MemberOffset(member) == field - start;
}
} // namespace

bool CheckMemberOffsets()
{
    PlainProbe plain{};
    ProbeDerived derived;
    int32_t ProbeDerived::*inherited = &ProbeBase::inherited;
    bool matches = OffsetMatches(plain, &PlainProbe::second) && OffsetMatches(derived, &ProbeDerived::own) &&
                   OffsetMatches(derived, inherited);
    if (!matches)
        LogError("This compiler does not lay out member pointers as byte offsets: script fields cannot be placed");
    return matches;
}

} // namespace ostrac::detail
