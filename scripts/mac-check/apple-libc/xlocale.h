#pragma once

// The Apple-target pass of scripts/check-mac-backend.sh parses libc++ as it is configured for
// macOS, over Debian's arm64 glibc headers. libc++'s macOS configuration takes the C library's
// locale extensions from <xlocale.h>, which glibc no longer has and which lacks the three stdio
// ones; these are their signatures in Apple's libc (<xlocale/_stdio.h>). Only parsed, never linked.
#include <locale.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif
int asprintf_l(char** __restrict, locale_t __restrict, const char* __restrict, ...)
    __attribute__((format(printf, 3, 4)));
int snprintf_l(char* __restrict, size_t, locale_t __restrict, const char* __restrict, ...)
    __attribute__((format(printf, 4, 5)));
int sscanf_l(const char* __restrict, locale_t __restrict, const char* __restrict, ...)
    __attribute__((format(scanf, 3, 4)));
#ifdef __cplusplus
}
#endif
