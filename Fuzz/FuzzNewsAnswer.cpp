// Fuzz target: a news service's answer read as the news panel reads it:
// the JSON reader, then the key and address checks. A read item always has
// its message, and every address it keeps is a web address.
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Game/Screens/NewsAnswer.h"

void FuzzSetUp() { StartFuzzScripting(); }

void FuzzOneInput(const FuzzInput& input)
{
    const ostrac::Ref<ostrac::String> answer =
        ostrac::String::Create(reinterpret_cast<const char*>(input.bytes), input.size);
    bookstore::NewsItem item;
    if (!bookstore::ReadNewsAnswer(answer, item))
        return;
    FuzzCheck(item.message.Get() != nullptr);
    FuzzCheck(!item.targetURL || bookstore::IsWebAddress(item.targetURL));
    FuzzCheck(!item.imageURL || bookstore::IsWebAddress(item.imageURL));
}
