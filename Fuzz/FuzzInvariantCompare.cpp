// Fuzz target: the invariant-culture ordering of script strings on any
// UTF-16 text, three strings cut from the input at the selector's and the
// middle's unit. The ordering is a total order (equal only for the same
// units, antisymmetric, transitive), and a prefix test agrees with it: a
// string begins with each of its own prefixes, and with nothing longer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/InvariantCompare.h"

namespace
{
int Sign(int32_t value) { return (value > 0) - (value < 0); }

ostrac::Ref<ostrac::String> Units(const std::vector<char16_t>& units, size_t begin, size_t end)
{
    return ostrac::String::CreateUtf16(units.data() + begin, static_cast<int32_t>(end - begin));
}
}  // namespace

void FuzzSetUp() { ostrac::InitializeRuntime("Fuzz Domain"); }

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<char16_t> units(input.size / 2);
    if (!units.empty())
        std::memcpy(units.data(), input.bytes, units.size() * 2);
    const size_t first = units.empty() ? 0 : input.selector % (units.size() + 1);
    const size_t second = first + (units.size() - first) / 2;
    const ostrac::Ref<ostrac::String> strings[] = {Units(units, 0, first), Units(units, first, second),
                                                   Units(units, second, units.size())};
    for (const auto& a : strings)
    {
        FuzzCheck(ostrac::CompareInvariant(a.Get(), a.Get()) == 0);
        for (int32_t length = 0; length <= a->GetLength(); ++length)
        {
            const auto prefix = ostrac::String::CreateUtf16(a->GetChars(), length);
            FuzzCheck(ostrac::StartsWithInvariant(a.Get(), prefix.Get()));
            FuzzCheck(ostrac::CompareInvariant(prefix.Get(), a.Get()) <= 0);
        }
        for (const auto& b : strings)
        {
            const int ab = Sign(ostrac::CompareInvariant(a.Get(), b.Get()));
            FuzzCheck(ab == -Sign(ostrac::CompareInvariant(b.Get(), a.Get())));
            const bool same = a->GetLength() == b->GetLength() &&
                              std::memcmp(a->GetChars(), b->GetChars(), sizeof(char16_t) * a->GetLength()) == 0;
            FuzzCheck((ab == 0) == same);
            FuzzCheck(!ostrac::StartsWithInvariant(a.Get(), b.Get()) || b->GetLength() <= a->GetLength());
            for (const auto& c : strings)
            {
                if (ab < 0 && Sign(ostrac::CompareInvariant(b.Get(), c.Get())) < 0)
                    FuzzCheck(ostrac::CompareInvariant(a.Get(), c.Get()) < 0);
            }
        }
    }
}
