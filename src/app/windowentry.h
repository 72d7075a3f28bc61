// The plain C interface between the program file and the window's library.
// Only C types cross it: the two sides need not share a C++ runtime.
#pragma once

#include <stddef.h>

extern "C" {

// The images the window's tables are filled from; they stay valid for the
// whole run.
struct TaksorWindowData {
    const unsigned char* classification;
    size_t classificationSize;
    const unsigned char* correspondence;
    size_t correspondenceSize;
};

// Opens the window and runs it to the end; returns the exit status.
typedef int (*TaksorRunWindowFn)(int argc, char** argv, const TaksorWindowData* data);

// Shows a UTF-8 error message in a message box, where a display can be had.
typedef void (*TaksorShowErrorFn)(const char* message);

} // extern "C"
