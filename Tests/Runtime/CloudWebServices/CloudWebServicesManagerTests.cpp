// The cloud web services manager stores only its base: an empty object.
#include <gtest/gtest.h>

#include "Runtime/CloudWebServices/CloudWebServicesManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// The type tree has the root line alone, and writing the object gives 0 bytes. The file round trip
// then shows that an object without any data of its own is still found and read back.
TEST(CloudWebServicesManager, StoresNothingOfItsOwn)
{
    EXPECT_EQ(std::vector<std::string>{"0 CloudWebServicesManager Base 0 0x0 v1"},
              ManagerTreeLines<CloudWebServicesManager>());
    LocalManager<CloudWebServicesManager> manager;
    EXPECT_EQ(0u, WriteToBytes(*manager).size());

    const DynamicArray<uint8_t> file = WriteSingleObjectFile(*manager, CloudWebServicesManager::kClassID);
    LocalManager<CloudWebServicesManager> read;
    EXPECT_TRUE(ReadSingleObjectFile(file, *read).read);
}
}  // namespace
