// The program-wide list of class registrations, filled by static
// constructors before main and read when the runtime starts.
#include "Platform/ScriptRuntime/ClassRegistration.h"

namespace ostrac
{
namespace
{
// Constant-initialized, so registrations from any translation unit may link in first.
ClassRegistration* g_FirstRegistration = nullptr;
} // namespace

ClassRegistration::ClassRegistration(const ClassLayout& classLayout, const char* image, const char* classNamespace,
                                     const char* className, DescribeClassFunction describeClass)
    : layout(classLayout), imageFileName(image), nameSpace(classNamespace), name(className), describe(describeClass),
      m_Next(g_FirstRegistration)
{
    g_FirstRegistration = this;
}

ClassRegistration* ClassRegistration::First() { return g_FirstRegistration; }

} // namespace ostrac
