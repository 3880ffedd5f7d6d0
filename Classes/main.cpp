// pellmora: the program's entry; the shell does the rest.
#include "Classes/Shell/ShellEntry.h"

int main(int argc, char** argv) { return MoxelMain(argc, argv); }
