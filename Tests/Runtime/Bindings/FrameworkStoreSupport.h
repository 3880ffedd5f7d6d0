// The framework's stores for tests of its facades: the configuration
// records the test saved in the preferences, and every profile record of
// this program (other tests add their own) kept with its start values.
#pragma once

#include "Managed/Framework/Local.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

inline void LoadFrameworkStores()
{
    Tollfen::Local::ResetForTests();
    RaisedBy([] { Tollfen::Local::Init(); });
    const auto profiles = Tollfen::Local::GetProfilePirog();
    const auto records = profiles->Objects();
    for (int32_t i = 0; i < records->Count(); ++i)
        profiles->Write((*records)[i].Get());
    Tollfen::Local::Init();
}
