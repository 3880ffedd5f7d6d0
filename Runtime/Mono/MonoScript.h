// MonoScript: the script asset of a managed class (class ID 115). The script
// manager refers to scripts by persistent reference only, which needs no
// more of the class than its stored type name.
#pragma once

class MonoScript
{
public:
    static constexpr int kClassID = 115;
    static const char* GetTypeString() { return "MonoScript"; }
};
