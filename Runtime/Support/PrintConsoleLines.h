// Printing a long multi-line text one console line at a time.
#pragma once

// Each line of the text goes through PrintConsole on its own, cut into
// pieces of at most width characters; runs of line breaks print no blank
// lines. A width of -1 (or any width below 1) means 1023.
void PrintConsoleLines(const char* text, int width = -1);
