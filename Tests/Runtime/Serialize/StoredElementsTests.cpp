// Containers filled from stored elements: whatever the container held before
// (nothing, as many, more or fewer elements), wherever the stored bytes lie
// and in either byte order, it ends up holding exactly the stored elements.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/StoredElements.h"

namespace
{
// Fills containers through AssignStoredElements and compares them with values kept aside in
// machine order. StoredFixture lays out the source bytes for one combination of address and byte
// order, and ExpectFilledFromStoredElements runs the combinations against each size the container
// may have before. Five elements are stored, so the sizes 0, 5, 8 and 2 cover an empty container,
// an equal one, one that must shrink and one that must grow.
constexpr size_t kStoredCount = 5;
// What the container holds before: its size.
constexpr size_t kSizesBefore[] = {0, kStoredCount, kStoredCount + 3, 2};

// The stored elements at an aligned or an odd address, in this machine's
// order or reversed, and the values they stand for.
template <class Element>
struct StoredFixture
{
    // The vector's buffer is itself suitably aligned, so an offset of alignof(Element) keeps the
    // elements aligned and an offset of 1 makes the address odd. For one-byte elements both
    // offsets are 1.
    StoredFixture(bool oddAddress, bool swapped)
        : offset(oddAddress ? 1 : alignof(Element)), bytes(offset + kStoredCount * sizeof(Element))
    {
        for (size_t i = 0; i < kStoredCount; ++i)
        {
            // Gives 11, 48, 85, 122 and 159, all different, so an element in the wrong place
            // shows. In a signed char 159 wraps, but the expected value wraps with it.
            Element value = static_cast<Element>(i * 37 + 11);
            // Kept before the swap: the expected values stay in machine order whatever is stored.
            values.push_back(value);
            if (swapped)
                SwapByteOrderInPlace(value);
            std::memcpy(Stored() + i * sizeof(Element), &value, sizeof(Element));
        }
    }
    const uint8_t* Stored() const { return bytes.data() + offset; }
    uint8_t* Stored() { return bytes.data() + offset; }

    // Must be declared before bytes, whose initializer uses it; members are initialized in
    // declaration order.
    size_t offset;
    std::vector<uint8_t> bytes;
    std::vector<Element> values;
};

template <class Container>
void ExpectFilledFromStoredElements()
{
    using Element = typename ContainerElement<Container>::Type;
    for (size_t sizeBefore : kSizesBefore)
    {
        for (bool oddAddress : {false, true})
        {
            for (bool swapped : {false, true})
            {
                // A single byte has no order to reverse, so the run would only repeat the
                // unswapped one.
                if (swapped && sizeof(Element) == 1)
                    continue;
                const StoredFixture<Element> stored(oddAddress, swapped);
                Container data;
                // Picks whichever call the container offers for growing with a fill value; the
                // other branch is not instantiated. The filler 99 is not among the stored values,
                // so an old element left behind is noticed.
                if constexpr (requires { data.resize(sizeBefore, Element()); })
                    data.resize(sizeBefore, static_cast<Element>(99));
                else
                    data.resize_initialized(sizeBefore, static_cast<Element>(99));
                AssignStoredElements(data, stored.Stored(), kStoredCount, swapped, kMemDefault);
                // A failed assertion leaves only this helper, so the test goes on with the next
                // container type.
                ASSERT_EQ(kStoredCount, data.size()) << "size before " << sizeBefore << ", odd address " << oddAddress
                                                     << ", swapped " << swapped;
                for (size_t i = 0; i < kStoredCount; ++i)
                    EXPECT_EQ(stored.values[i], data[i]) << "element " << i << ", size before " << sizeBefore
                                                         << ", odd address " << oddAddress << ", swapped " << swapped;
            }
        }
    }
}

TEST(StoredElementsTest, ContainersEndUpHoldingExactlyTheStoredElements)
{
    // The element sizes cover 4, 2, 8 and 1 bytes, and the last line covers the project's own
    // array.
    ExpectFilledFromStoredElements<std::vector<float>>();
    ExpectFilledFromStoredElements<std::vector<int16_t>>();
    ExpectFilledFromStoredElements<std::vector<uint64_t>>();
    ExpectFilledFromStoredElements<std::string>();
    ExpectFilledFromStoredElements<DynamicArray<int32_t>>();
}

TEST(StoredElementsTest, NoStoredElementsEmptyTheContainer)
{
    std::vector<float> floats(4, 1.0f);
    std::string text = "kept?";
    DynamicArray<int32_t> numbers;
    numbers.resize_initialized(3);
    // An array cannot have length zero, so one byte provides a valid address; the count passed is
    // 0.
    const uint8_t none[1] = {0};
    AssignStoredElements(floats, none, 0, false, kMemDefault);
    AssignStoredElements(text, none, 0, false, kMemDefault);
    // Passes swapped as true so that the byte-swapping case meets a count of zero too.
    AssignStoredElements(numbers, none, 0, true, kMemDefault);
    EXPECT_TRUE(floats.empty());
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(0u, numbers.size());
}
}  // namespace
