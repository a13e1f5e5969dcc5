// One entry point per fuzz target, in libFuzzer's form, so that the same file builds for
// libFuzzer (clang) and for the plain replay of its corpus in the test suite.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
