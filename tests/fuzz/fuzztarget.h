#pragma once
// The entry points every fuzz driver defines, as libFuzzer expects them. The
// same drivers run under libFuzzer (scripts/fuzz.sh, clang with sanitizers)
// and, linked with replaymain.cpp, over the committed corpus in the suite.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
