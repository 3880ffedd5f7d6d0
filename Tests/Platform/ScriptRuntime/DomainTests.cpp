// The root domain: its name, and the directories and command line the
// engine hands to the runtime at start-up.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/Domain.h"

namespace
{
TEST(Domain, TheRootDomainKeepsDirectoriesAndCommandLine)
{
    ostrac::Domain* domain = ostrac::GetDomain();
    ASSERT_NE(nullptr, domain);
    EXPECT_STREQ("Ostrac Root Domain", domain->GetName());

    ostrac::InitializeRuntime("Another Domain");
    EXPECT_EQ(domain, ostrac::GetDomain());
    EXPECT_STREQ("Ostrac Root Domain", domain->GetName());

    domain->SetDirectories("Data/Managed", "Data/Managed/data");
    EXPECT_STREQ("Data/Managed", domain->GetConfigDirectory());
    EXPECT_STREQ("Data/Managed/data", domain->GetDataDirectory());

    const char* arguments[] = {"pellmora", nullptr, "-batchmode"};
    domain->SetCommandLine(3, arguments);
    ASSERT_EQ(3u, domain->GetCommandLine().size());
    EXPECT_EQ("pellmora", domain->GetCommandLine()[0]);
    EXPECT_EQ("", domain->GetCommandLine()[1]);
    EXPECT_EQ("-batchmode", domain->GetCommandLine()[2]);
}
} // namespace
