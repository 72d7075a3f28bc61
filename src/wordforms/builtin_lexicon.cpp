// The lexicon built into the program: data/wordforms.txt taken in as it is
// by the assembler (.incbin), from the folder the build points it at.
// Linked only into the program (and tests), with the editions' images: the
// window's library is handed the text when it is loaded (windowentry.h).
#include "wordforms.h"

#if defined(_MSC_VER) && !defined(__clang__)
#error "The built-in lexicon is taken in with the assembler's .incbin"
#endif

#define TAKSOR_WF_STR2(x) #x
#define TAKSOR_WF_STR(x) TAKSOR_WF_STR2(x)
#define TAKSOR_WF_SYM(name) TAKSOR_WF_STR(__USER_LABEL_PREFIX__) #name
#if defined(_WIN32)
#define TAKSOR_WF_PUSH ".section .rdata,\"dr\""
#define TAKSOR_WF_POP ".text"
#elif defined(__APPLE__)
#define TAKSOR_WF_PUSH ".pushsection __TEXT,__const"
#define TAKSOR_WF_POP ".popsection"
#else
#define TAKSOR_WF_PUSH ".pushsection .rodata"
#define TAKSOR_WF_POP ".popsection"
#endif

__asm__(TAKSOR_WF_PUSH "\n"
        ".globl " TAKSOR_WF_SYM(taksor_wordforms_begin) "\n"
        TAKSOR_WF_SYM(taksor_wordforms_begin) ":\n"
        ".incbin \"wordforms.txt\"\n"
        ".globl " TAKSOR_WF_SYM(taksor_wordforms_end) "\n"
        TAKSOR_WF_SYM(taksor_wordforms_end) ":\n"
        TAKSOR_WF_POP "\n");

extern "C" const char taksor_wordforms_begin[];
extern "C" const char taksor_wordforms_end[];

namespace taksor::wordforms {

std::string_view BuiltinLexiconText() {
    return {taksor_wordforms_begin, static_cast<std::size_t>(taksor_wordforms_end - taksor_wordforms_begin)};
}

const Lexicon& BuiltinLexicon() {
    static const Lexicon lexicon(BuiltinLexiconText());
    return lexicon;
}

} // namespace taksor::wordforms
