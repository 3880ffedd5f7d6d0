// The script runtime as the player starts it, for the targets that run
// script code: every binding group installed, then the root domain. A call
// a script makes (a warning through Debug, say) then reaches what it reaches
// in the program, so a crash a target reports is a crash of the program.
#pragma once

void StartFuzzScripting();
