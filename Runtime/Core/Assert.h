// The engine's debug assertion: a broken contract between engine parts
// (an index outside a table, a call off the main thread where only the main
// thread may call, a null receiver where none may be null) names the
// expression, file and line through LogMessage and aborts. Bad input from
// files, scripts or the network is never asserted: it is logged and answered
// safely. In release builds (NDEBUG) the expression still compiles but is
// not evaluated.
#pragma once

// Logs "Assertion failed: <expression>" (with ": <message>" when one is
// given) in the fatal mode at the file and line, then aborts.
[[noreturn]] void ReportAssertionFailure(const char* expression, const char* message, const char* file, int line);

#if defined(NDEBUG)
#define MOXEL_ASSERT_MSG(expression, message) ((void)sizeof(!(expression)))
#else
#define MOXEL_ASSERT_MSG(expression, message) \
    ((expression) ? (void)0 : ReportAssertionFailure(#expression, message, __FILE__, __LINE__))
#endif

#define MOXEL_ASSERT(expression) MOXEL_ASSERT_MSG(expression, nullptr)
