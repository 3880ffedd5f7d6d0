#include "Managed/Toolkit/Widgets/BMSymbol.h"

#include "Platform/ScriptRuntime/Registration.h"

namespace toolkit
{
int32_t BMSymbol::length()
{
    if (mLength == 0 && sequence)
        mLength = sequence->GetLength();
    return mLength;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::BMSymbol, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(sequence, x, y, width, height);
    // Not stored: a stored count could disagree with the stored sequence.
    OSTRAC_FIELDS(mLength).Private();
}
