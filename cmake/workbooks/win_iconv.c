/* iconv for FreeXL on Windows: code page text (or UTF-16LE) to UTF-8, with
   MultiByteToWideChar and WideCharToMultiByte. A whole input is converted
   at once, as FreeXL asks; a character the code page lacks is an error
   (EILSEQ), too small an output E2BIG. */
#include "iconv.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* The descriptor holds just the source code page, so no shift state or partial character passes
   from one call to the next. Opening resolves the name to a number, each conversion goes through a
   temporary UTF-16 buffer, and closing frees the descriptor. */
struct converter { UINT from; };

iconv_t iconv_open(const char* to, const char* from) {
    UINT page = 0;
    if (_stricmp(to, "UTF-8") != 0) { errno = EINVAL; return (iconv_t)-1; }
    if (_stricmp(from, "UTF-16LE") == 0) page = 1200;
    else if (_stricmp(from, "ASCII") == 0) page = 20127;
    else if (_stricmp(from, "MACINTOSH") == 0) page = 10000;
    else if (_strnicmp(from, "CP", 2) == 0) page = (UINT)strtoul(from + 2, NULL, 10);
    /* Zero covers an unknown name and a "CP" without digits. 1200 skips the system's check because
       iconv copies UTF-16LE itself; "CP1200" takes that path too. */
    if (page == 0 || (page != 1200 && !IsValidCodePage(page))) { errno = EINVAL; return (iconv_t)-1; }
    struct converter* c = (struct converter*)malloc(sizeof *c);
    if (!c) { errno = ENOMEM; return (iconv_t)-1; }
    c->from = page;
    return c;
}

size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
    const struct converter* c = (const struct converter*)cd;
    if (!in || !*in || *inLeft == 0) return 0;
    /* The Windows functions take int lengths, so this bound keeps the casts below in range. */
    if (*inLeft > 0x3FFFFFFF) { errno = E2BIG; return (size_t)-1; }
    int wideCount;
    wchar_t* wide;
    if (c->from == 1200) {
        if (*inLeft % 2) { errno = EINVAL; return (size_t)-1; }
        wideCount = (int)(*inLeft / 2);
        wide = (wchar_t*)malloc((size_t)wideCount * sizeof(wchar_t) + 1);
        if (!wide) { errno = ENOMEM; return (size_t)-1; }
        memcpy(wide, *in, *inLeft);
    } else {
        wideCount = MultiByteToWideChar(c->from, MB_ERR_INVALID_CHARS, *in, (int)*inLeft, NULL, 0);
        if (wideCount <= 0) { errno = EILSEQ; return (size_t)-1; }
        wide = (wchar_t*)malloc((size_t)wideCount * sizeof(wchar_t));
        if (!wide) { errno = ENOMEM; return (size_t)-1; }
        MultiByteToWideChar(c->from, MB_ERR_INVALID_CHARS, *in, (int)*inLeft, wide, wideCount);
    }
    /* The first call only measures, so a failure up to here leaves the caller's pointers and
       counts untouched. For example, the CP1250 byte B9 becomes one wide character and needs 2
       bytes; an outLeft of 10 ends as 8. */
    const int need = WideCharToMultiByte(CP_UTF8, 0, wide, wideCount, NULL, 0, NULL, NULL);
    if (need <= 0) { free(wide); errno = EILSEQ; return (size_t)-1; }
    if ((size_t)need > *outLeft) { free(wide); errno = E2BIG; return (size_t)-1; }
    WideCharToMultiByte(CP_UTF8, 0, wide, wideCount, *out, need, NULL, NULL);
    free(wide);
    *in += *inLeft;
    *inLeft = 0;
    *out += need;
    *outLeft -= (size_t)need;
    return 0;
}

int iconv_close(iconv_t cd) {
    free(cd);
    return 0;
}
