// SPDX-License-Identifier: MIT
// YAOYUAN_API marks what the library exports: the shared library is built with every other
// symbol hidden, so only the functions of these headers are visible to a program.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define YAOYUAN_API __attribute__((visibility("default")))
#else
#define YAOYUAN_API
#endif
