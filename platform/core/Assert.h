/*
 * Prints a failed condition to stderr with its file, line and message, then aborts the program;
 * with NDEBUG defined the check compiles to nothing.
 */
#pragma once
// Programmer errors: an assertion whose message says what to do. Active in debug builds.

#include <cstdio>
#include <cstdlib>

#ifndef NDEBUG
#define RC_ASSERT(cond, message)                                                                   \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", __FILE__, __LINE__, #cond, \
                         message);                                                                 \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
#else
// The condition is not evaluated here, so it must have no side effect the program relies on.
#define RC_ASSERT(cond, message) ((void)0)
#endif
