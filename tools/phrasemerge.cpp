// phrasemerge: merges the English message file with one translation into a
// work copy for translators.
#include "langmerge.h"

int main(int argc, char** argv) { return lm::tool_main(argc, argv, false); }
