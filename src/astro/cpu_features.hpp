// SPDX-License-Identifier: MIT
// What the processor runs, as the C library found out when the program started. No CPUID of
// the program's own: in a virtual machine each one is a trip to the hypervisor, and the
// compiler's own detection (its target clones) costs tens of microseconds at every start.
// x86-64 with glibc, compiled by GCC; elsewhere every answer is false.
//
// Threads: the functions may be called from several threads at once.
#pragma once

namespace yaoyuan::cpu {

// The x86-64-v3 level (AVX2, FMA, BMI1, BMI2, F16C, LZCNT, MOVBE, usable AVX state, and
// v2's SSE4.2, POPCNT …): the level the series' vector loops are compiled for.
bool HasX86Level3();

// AVX, with its registers saved by the system.
bool HasAvx();

}  // namespace yaoyuan::cpu
