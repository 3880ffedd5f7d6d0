// Whether text lies in the program's read-only image (its string literals):
// such text never changes, so an address seen once names the same text for
// as long as the program runs. Text anywhere else (the heap, the stack,
// writable data, shared libraries that may be unloaded) may not.
#pragma once

bool IsReadOnlyProgramText(const char* text);
