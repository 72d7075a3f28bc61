// The plain C interface between the program file and the window's library.
// Only C types cross it: the two sides need not share a C++ runtime.
#pragma once

#include <stddef.h>

extern "C" {

// An edition of the classification and the images its tables are filled
// from. Texts are ASCII; everything stays valid for the whole run.
struct TaksorEditionData {
    const char* id;              // "2008"
    const char* name;            // "PKWiU 2008"
    const char* previousName;    // "PKWiU 2004"
    const char* codeCaption;     // "2008"
    const char* previousCaption; // "2004"
    const unsigned char* positions;
    size_t positionsSize;
    const unsigned char* key;
    size_t keySize;
    // The edition's description in the editions' manifest form (UTF-8): the
    // window takes in an edition it does not know (one a data folder adds).
    const char* description;
    // The index of its description words (made with the images), or null.
    const unsigned char* words;
    size_t wordsSize;
};

// The editions the window may show, the default one first (at least one),
// where they come from, and the word forms' lexicon (data/wordforms.txt as built in), which the
// library does not carry itself.
struct TaksorWindowData {
    const TaksorEditionData* editions;
    size_t editionCount;
    const char* wordforms;
    size_t wordformsSize;
    // The editions built into the program, which the window offers again
    // after a folder's, and the data folder the command line gave (UTF-8),
    // whose editions those above are, or null: it wins over the folder the
    // settings file names.
    const TaksorEditionData* builtin;
    size_t builtinCount;
    const char* dataFolder;
};

// Opens the window and runs it to the end; returns the exit status.
typedef int (*TaksorRunWindowFn)(int argc, char** argv, const TaksorWindowData* data);

// Shows a UTF-8 error message in a message box, where a display can be had.
typedef void (*TaksorShowErrorFn)(const char* message);

} // extern "C"
