#pragma once

// Which version of the vector steps (the fast path's and the decimal text's) a build compiles,
// decided here alone: SSE2 on x86-64 and NEON on little-endian AArch64, which every such
// processor has, and plain C++ over 64-bit words everywhere else, or wherever the build asks
// for it with PLAYER_PLAIN_VECTOR_STEPS, so that its tests and benchmarks run on any machine.
// Exactly one of the names below is defined, and every line that differs by version tests it,
// as fast_float's FASTFLOAT_SSE2 and FASTFLOAT_NEON are tested.
#if defined(PLAYER_PLAIN_VECTOR_STEPS)
#define STREAM_VECTOR_STEPS_PLAIN
#elif defined(__x86_64__)
#define STREAM_VECTOR_STEPS_SSE2
#elif defined(__aarch64__) && defined(__ARM_NEON) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define STREAM_VECTOR_STEPS_NEON
#else
#define STREAM_VECTOR_STEPS_PLAIN
#endif
