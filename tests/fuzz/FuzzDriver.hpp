#pragma once
// A plain fuzz driver for g++, which has no libFuzzer: each target defines
// the libFuzzer entry points below (so it builds with -fsanitize=fuzzer as it
// stands), and the driver's main() feeds it every file of its seed corpus,
// then a fixed number of inputs mutated from them with a seeded generator.
//
//   fuzz_NAME [--inputs N] [--seed S] [--max-len BYTES] [--dict FILE] [--only K] CORPUS_DIR...
//
// Input K of a run is the same for the same seed and corpus, so a report
// ("input 1234 of seed 1") is reproduced with --only 1234. An input that runs
// longer than 10 s is reported as a hang.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional: runs once before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Optional, ours: runs once after the last input, before the statics go.
extern "C" void DoriFuzzerFinish() __attribute__((weak));
