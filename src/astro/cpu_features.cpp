// SPDX-License-Identifier: MIT
#include "astro/cpu_features.hpp"

// glibc's header is C (it uses _Bool, which GCC's C++ accepts and clang's does not); only the
// GCC builds pick their loops by it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define YAOYUAN_GLIBC_CPU_FEATURES 1
#endif
#endif

namespace yaoyuan::cpu {

#ifdef YAOYUAN_GLIBC_CPU_FEATURES

bool HasX86Level3() {
  static const bool v3 =
      CPU_FEATURE_ACTIVE(CMPXCHG16B) && CPU_FEATURE_ACTIVE(LAHF64_SAHF64) &&
      CPU_FEATURE_ACTIVE(POPCNT) && CPU_FEATURE_ACTIVE(SSE3) && CPU_FEATURE_ACTIVE(SSE4_1) &&
      CPU_FEATURE_ACTIVE(SSE4_2) && CPU_FEATURE_ACTIVE(SSSE3) && CPU_FEATURE_ACTIVE(AVX) &&
      CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2) &&
      CPU_FEATURE_ACTIVE(F16C) && CPU_FEATURE_ACTIVE(FMA) && CPU_FEATURE_ACTIVE(LZCNT) &&
      CPU_FEATURE_ACTIVE(MOVBE) && CPU_FEATURE_ACTIVE(OSXSAVE);
  return v3;
}

bool HasAvx() {
  static const bool avx = CPU_FEATURE_ACTIVE(AVX);
  return avx;
}

#else

bool HasX86Level3() {
  return false;
}

bool HasAvx() {
  return false;
}

#endif

}  // namespace yaoyuan::cpu
