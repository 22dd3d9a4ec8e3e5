#pragma once

// Which version of the vector steps (the fast path's, and on AArch64 the decimal text's sixteen
// digits too) a build compiles, decided here alone: SSE2 on x86-64 and NEON on little-endian
// AArch64, which every such processor has; no fast path where the plain step costs more than
// the definition on the realistic mix: where a word's load from an address of any alignment is
// a byte load a byte (RISC-V unless its compiler says such loads are fast, and ARM before
// ARMv6, such as Debian's riscv64 and armel), and on 32-bit x86, whose seven registers hold
// too few of the step's words; and plain C++ over the processor's own words everywhere else,
// or wherever the build asks for it with PLAYER_PLAIN_VECTOR_STEPS, so that its tests and
// benchmarks run on any machine.
// Exactly one of the names below is defined, and every line that differs by version tests it,
// as fast_float's FASTFLOAT_SSE2 and FASTFLOAT_NEON are tested.
#if defined(PLAYER_PLAIN_VECTOR_STEPS)
#define STREAM_VECTOR_STEPS_PLAIN
#elif defined(__x86_64__)
#define STREAM_VECTOR_STEPS_SSE2
#elif defined(__aarch64__) && defined(__ARM_NEON) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define STREAM_VECTOR_STEPS_NEON
#elif (defined(__riscv) && !defined(__riscv_misaligned_fast)) || \
    (defined(__arm__) && !defined(__ARM_FEATURE_UNALIGNED)) || defined(__i386__)
#define STREAM_VECTOR_STEPS_NONE
#else
#define STREAM_VECTOR_STEPS_PLAIN
#endif
