// ScriptScope: where a group of script classes is named, an assembly and one
// of its namespaces. Each assembly states its scopes once; its classes'
// registration blocks name a scope instead of the two strings.
#pragma once

namespace ostrac
{
struct ScriptScope
{
    const char* assemblyFileName;
    const char* nameSpace;
};
}  // namespace ostrac
