/*
 * Gives the command line its texts in English or Polish. SystemLanguage() works out a Language
 * from the platform's settings, and a caller hands such a value to Message() or Usage(), which
 * keep no state of their own. Message() takes the English text as the key to a table of pairs and
 * then puts the arguments in the places numbered in the text found. Usage() does not use that
 * table: each language has a whole help text of its own, and MakeEditionLines() fills both from
 * the same list of known editions, so the editions named there follow the data rather than the
 * prose.
 */
#include "messages.h"

#include "data/edition.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace taksor::cli {

// The messages are few and the program speaks two languages, so they stand
// here in one table of pairs rather than in gettext catalogues: gettext
// would need libintl, which the Windows build (MinGW, with its runtime
// linked in statically for a quick start) does not have, and catalogues
// installed beside the program, which a program run from its build folder
// or copied elsewhere would not find.
namespace {

// The English text is both the lookup key and the message shown in English. The pointers are to
// string literals, so nothing here owns memory.
struct MessagePair {
    const char* english;
    const char* polish;
};

// The English side has to equal the text given to Message() byte for byte, quotes and punctuation
// included; after a change on one side alone the message comes out in English for a Polish user,
// with no error. The numbers stand for the caller's argument order, so a translation may move "%1"
// and "%2" about but must keep their meaning. The Polish side is written directly in UTF-8, so the
// source has to be saved and compiled as UTF-8.
const MessagePair kMessages[] = {
    {"Try 'taksor --help'.", "Polecenie „taksor --help” wyświetli więcej informacji."},
    {"unknown option \"%1\"", "nieznana opcja „%1”"},
    {"%1 given twice", "%1 podano dwa razy"},
    {"--search needs a TEXT", "--search wymaga TEKSTU"},
    {"--data needs a folder", "--data wymaga folderu"},
    {"--edition needs an ID", "--edition wymaga ID"},
    {"give either --search TEXT or --tree", "podaj albo --search TEKST, albo --tree"},
    {"the search TEXT given twice: after --search and without it",
     "TEKST do szukania podano dwa razy: po --search i bez niego"},
    {"%1 goes with --search", "%1 działa tylko z --search"},
    {"no edition \"%1\"; the editions are %2", "nie ma wydania „%1”; wydania to %2"},
    {"%1 holds no %2 (%3 and %4); it holds %5", "%1 nie zawiera %2 (%3 i %4); zawiera %5"},
    {"cannot write to standard output", "nie można pisać na standardowe wyjście"},
    {"cannot open the window: %1", "nie można otworzyć okna: %1"},
};

// Takes a non-null string. The second character is read only after the first has matched, so an
// empty or one-letter string stops at its terminating zero and is not read past. Only two letters
// count: "pl", "PL" and "pl_PL.UTF-8" all match.
bool StartsWithPl(const char* value) {
    return (value[0] == 'p' || value[0] == 'P') && (value[1] == 'l' || value[1] == 'L');
}

} // namespace

// The first value that is set and not empty decides alone, in the order of precedence POSIX gives
// these variables. With LC_ALL "C" and LANG "pl_PL.UTF-8" the answer is English, since LANG is not
// reached. Taking the values as arguments keeps the rule apart from the real environment.
Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return StartsWithPl(value) ? Language::Polish : Language::English;
    // Reached when all three are null or empty.
    return Language::English;
}

// Asks the system anew at each call; the result is not stored.
Language SystemLanguage() {
#ifdef _WIN32
    // PRIMARYLANGID drops the sublanguage, so the comparison is on the language and not on the
    // country. The locale variables are not consulted in this branch.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_POLISH ? Language::Polish : Language::English;
#else
    // getenv gives null for a variable that is not set, which LanguageOf() skips. The pointers are
    // used only during this call, so a later change of the environment cannot leave one dangling.
    return LanguageOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
#endif
}

// Builds the message in a string of its own, so the views passed in need to live only until the
// call returns. An argument may be left unused by the text, and one may be used more than once.
std::string Message(Language language, std::string_view english, std::initializer_list<std::string_view> args) {
    // Starting from the English text makes it the fallback for a message that has no row in the
    // table.
    std::string_view text = english;
    // The search runs through the whole table without stopping at a match, so if two rows had the
    // same English text the later one would win.
    if (language == Language::Polish)
        for (const MessagePair& m : kMessages)
            if (english == m.english) text = m.polish;
    std::string out;
    // Goes byte by byte, which is fine for UTF-8: the bytes of a multi-byte character are all
    // above 127 and cannot be mistaken for "%".
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The index of the argument the next character would name: "1" gives 0, "5" gives 4. A
        // character below "1", such as "0" or a blank, gives a negative difference that becomes a
        // huge unsigned number, so the single test below rejects it too. At the last character
        // there is no next one, and args.size() is chosen because it fails that same test.
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
        // A "%" without a matching argument is copied as it stands: with two arguments "%3" stays
        // "%3". Only one digit is read, so "%12" is the first argument followed by "2".
        if (text[i] == '%' && n < args.size()) {
            // An initializer_list has no subscript operator, hence begin(). The argument goes
            // straight to the output and is not scanned again, so a "%2" inside a user's search
            // text or path stays literal.
            out += args.begin()[n];
            // Steps onto the digit; the loop's own increment then passes it.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// The usage text's lines on the editions and their data files, made from
// the editions the program knows, in the words of one language.
struct EditionLines {
    // The usage functions unpack these by position, so their order here matters. The first two are
    // whole lines that end in a line break; headers is a comma-separated list without one, because
    // it stands in the middle of a sentence.
    std::string editions, files, headers;
};
// Both usage functions fill this by position, so a field added or moved here must be added or
// moved in both lists. The blanks around the words belong to the values, as the pieces are joined
// with nothing between them.
struct EditionWords {
    const char* withKeyTo;  // " with its key to "
    const char* isDefault;  // " (the default)"
    const char* with;       // " with "
    const char* open;       // the quotes around a key file's header
    const char* close;
    const char* orWord;     // " or "
    // Carries its own indentation and line breaks, since it is appended as it is.
    const char* others;     // the line on the other editions' files
};
// Follows the order of KnownEditions(). Each edition gets a line in editions, but only those not
// read by their headings add to files and headers.
EditionLines MakeEditionLines(const EditionWords& w) {
    EditionLines l;
    for (const data::EditionInfo& e : data::KnownEditions()) {
        // Compares addresses, not contents: the mark appears only if DefaultEdition() refers to
        // the very element held by KnownEditions(). The loop variable has to stay a reference, as
        // a copy would have an address of its own and no edition would be marked.
        const bool first = &e == &data::DefaultEdition();
        // Names both accepted forms of the ID, or one when they are the same text. For instance, a
        // fullId "x-2015" with the id "2015" would give "x-2015 or 2015".
        const std::string ids = std::string_view(e.id) == e.fullId ? std::string(e.id)
                                                                   : std::string(e.fullId) + w.orWord + e.id;
        // Written before the check on byHeadings, so those editions are listed as well. The 17
        // blanks line the text up with the description column of the usage text.
        l.editions += std::string("                 ") + ids + ": " + e.name + w.withKeyTo + e.previousName +
                      (first ? w.isDefault : "") + "\n";
        // The files read by their headings are told of in data/README.md.
        if (e.byHeadings) continue;
        l.files += std::string("                   DIR/") + e.positionsFile + w.with + "DIR/" + e.keyFile + "\n";
        // The separator depends on whether the list is still empty, not on the edition's place in
        // the loop, so skipped editions leave no stray comma at the front.
        l.headers += std::string(l.headers.empty() ? "" : ", ") + w.open + e.keyCodeField + " " + e.keyPreviousField +
                     w.close;
    }
    // Added once after the loop, so it closes the list of files even if no edition put a line
    // there.
    l.files += w.others;
    return l;
}

std::string EnglishUsage() {
    // The names are bound in the order in which EditionLines declares its members; swapping two of
    // them would compile and put the wrong text in each place.
    const auto [editions, files, headers] = MakeEditionLines(
        {" with its key to ", " (the default)", " with ", "\"", "\"", " or ",
         "                   and the PKD editions' or DIR/editions.ini's files (.xls, .xlsx,\n"
         "                   CSV or TSV, their columns found by their headings; data/README.md);\n"});
    // The literals between two plus signs are joined at compile time, TAKSOR_VERSION among them,
    // so that macro must be a string literal. The Polish letters are given as UTF-8 bytes; a hex
    // escape takes in all hex digits that follow, so a letter from a to f right after one would
    // need the literal split in two. The text does not pass through Message(), so its "%" is plain
    // text.
    return "Usage: taksor [--data DIR] [--edition ID] [--search TEXT [--table] [--ignore-diacritics] [--each-word] [--exact] | --tree | --help | --version]\n"
           "       taksor [OPTION...] TEXT...\n"
           "\n"
           "Without options (or with --data DIR only) Taksor opens its window.\n"
           "Words given without an option are the search TEXT, joined by blanks\n"
           "(\"taksor m\xC4\x85ka pszenna\" is \"taksor --search 'm\xC4\x85ka pszenna'\"); after \"--\" every\n"
           "argument is such a word. An option's value may also follow an \"=\"\n"
           "(--search=rower, --edition=2015).\n"
           "\n"
           "  --search TEXT  search the classification as the window does and\n"
           "                 write the text report to standard output; the status message\n"
           "                 (\"Znaleziono 3 rekordy\") goes to standard error. A TEXT that begins\n"
           "                 with a digit is a code prefix (it is also looked for among the\n"
           "                 previous edition's codes); any other TEXT is a fragment of a\n"
           "                 description, in any case. \"*\" and \"%\" stand for any run of\n"
           "                 characters, \"_\" for one character. A code typed with commas\n"
           "                 (\"01,11\") or as digits alone (\"0111\") that finds nothing is\n"
           "                 read as the dotted code (01.11), a pasted text that carries a code\n"
           "                 (\"PKWiU 62.01.11.0\", \"62.01.11-0\", \"01 11\") as that code.\n"
           "                 After the rows of a description search comes a further block\n"
           "                 (\"Inne formy wyraz\xC3\xB3w i podobne: N\"): the words of TEXT in other\n"
           "                 forms, of the same stem, in any order and not all of them, with a\n"
           "                 typo mended (\"psenica\" finds \"Pszenica\"), the best first, at most\n"
           "                 100 rows; the status message counts the rows before it. An empty\n"
           "                 TEXT finds nothing (\"Znaleziono 0 rekord\xC3\xB3w\").\n"
           "  --table        with --search: write the result rows as TAB-separated lines\n"
           "                 (code, previous edition's code, description) instead of the report\n"
           "  --ignore-diacritics\n"
           "                 with --search: a description search takes each Polish letter\n"
           "                 for its base letter, in TEXT and in the descriptions alike\n"
           "                 (\"zyto\" finds \"\xC5\xBByto\"); code searches stay as they are\n"
           "  --each-word    with --search: a description search finds the descriptions\n"
           "                 that hold every word of TEXT, in any order (\"pszenna m\xC4\x85ka\"\n"
           "                 finds \"M\xC4\x85ka pszenna\"); code searches stay as they are\n"
           "  --exact        with --search: only the rows above, without the further block\n"
           "                 and without reading pasted codes (the output of earlier versions)\n"
           "  --tree         write the whole classification tree, one position a line,\n"
           "                 indented by two blanks per level\n"
           "  --edition ID   with --search or --tree: the edition to use, one of\n" +
           editions +
           "                 With --data DIR the default is the first edition DIR holds;\n"
           "                 an edition DIR does not hold cannot be asked for (exit status 1)\n"
           "  --data DIR     use the editions whose files DIR holds instead of the built-in\n"
           "                 data, in the window and on the command line alike:\n" +
           files +
           "                 one edition or more. The strict files are UTF-8 text with\n"
           "                 TAB-separated columns and a header line (\"symbol desc\" for a\n"
           "                 classification, " + headers + " for a key), held to the\n"
           "                 same rules as the built-in data; a file that breaks one is\n"
           "                 named with its line and nothing is shown\n"
           "  --help         show this text\n"
           "  --version      show the program's name and version (\"taksor " TAKSOR_VERSION "\")\n"
           "\n"
           "Output is UTF-8 with one LF after each line. Exit status: 0 on success,\n"
           "1 for bad data or output that cannot be written, 2 for a wrong command line.\n";
}

// A full counterpart of EnglishUsage() and not a translation made at run time: an option or exit
// status changed in one has to be changed by hand in the other.
std::string PolishUsage() {
    // The same seven places as in the English call, with Polish quotation marks for the key
    // headers.
    const auto [editions, files, headers] = MakeEditionLines(
        {" z kluczem do ", " (domyślne)", " z ", "„", "”", " albo ",
         "                   oraz pliki wydań PKD albo opisanych w DIR/editions.ini (.xls, .xlsx,\n"
         "                   CSV albo TSV, z kolumnami znalezionymi po nagłówkach; data/README.md);\n"});
    // The three generated pieces go in at the same points as in the English text: editions under
    // --edition, files under --data, headers inside the sentence on the strict files.
    return "Użycie: taksor [--data DIR] [--edition ID] [--search TEKST [--table] [--ignore-diacritics] [--each-word] [--exact] | --tree | --help | --version]\n"
           "       taksor [OPCJA...] TEKST...\n"
           "\n"
           "Bez opcji (albo tylko z --data DIR) Taksor otwiera swoje okno.\n"
           "Słowa podane bez opcji to TEKST do szukania, złączony spacjami\n"
           "(„taksor mąka pszenna” to „taksor --search 'mąka pszenna'”); po „--” każdy\n"
           "argument jest takim słowem. Wartość opcji może też stać po „=”\n"
           "(--search=rower, --edition=2015).\n"
           "\n"
           "  --search TEKST przeszukuje klasyfikację tak jak okno i pisze raport\n"
           "                 na standardowe wyjście; komunikat o wyniku („Znaleziono\n"
           "                 3 rekordy”) idzie na standardowe wyjście błędów. TEKST\n"
           "                 zaczynający się cyfrą to początek symbolu (szukany także wśród\n"
           "                 symboli poprzedniego wydania); każdy inny TEKST to fragment\n"
           "                 opisu, bez względu na wielkość liter. „*” i „%” zastępują\n"
           "                 dowolny ciąg znaków, „_” jeden znak. Symbol wpisany z przecinkami\n"
           "                 („01,11”) albo z samych cyfr („0111”), który nic nie znajduje,\n"
           "                 jest czytany jak symbol z kropkami (01.11), wklejony tekst\n"
           "                 z symbolem („PKWiU 62.01.11.0”, „62.01.11-0”, „01 11”) jak ten symbol.\n"
           "                 Po wierszach szukania w opisach idzie dalszy blok („Inne formy\n"
           "                 wyrazów i podobne: N”): słowa TEKSTU w innych formach, wyrazy\n"
           "                 pokrewne, w dowolnej kolejności i nie wszystkie, z poprawioną\n"
           "                 literówką („psenica” znajdzie „Pszenica”), najlepsze najpierw,\n"
           "                 najwyżej 100 wierszy; komunikat o wyniku liczy wiersze przed nim.\n"
           "                 Pusty TEKST nic nie znajduje („Znaleziono 0 rekordów”).\n"
           "  --table        z --search: wiersze wyniku jako wiersze rozdzielone\n"
           "                 tabulatorami (symbol, symbol poprzedniego wydania, opis)\n"
           "                 zamiast raportu\n"
           "  --ignore-diacritics\n"
           "                 z --search: szukanie w opisach bierze każdą polską literę za jej\n"
           "                 literę podstawową, w TEKŚCIE i w opisach („zyto” znajdzie\n"
           "                 „Żyto”); szukanie symboli bez zmian\n"
           "  --each-word    z --search: szukanie w opisach znajduje opisy, które zawierają\n"
           "                 każde słowo TEKSTU, w dowolnej kolejności („pszenna mąka”\n"
           "                 znajdzie „Mąka pszenna”); szukanie symboli bez zmian\n"
           "  --exact        z --search: tylko wiersze powyżej, bez dalszego bloku i bez\n"
           "                 czytania wklejonych symboli (wyjście wcześniejszych wersji)\n"
           "  --tree         pisze całe drzewo klasyfikacji, pozycję w wierszu, z wcięciem\n"
           "                 o dwie spacje na poziom\n"
           "  --edition ID   z --search albo --tree: wydanie, jedno z\n" +
           editions +
           "                 Z --data DIR domyślne jest pierwsze wydanie, które DIR zawiera;\n"
           "                 wydania, którego DIR nie zawiera, nie można wybrać (kod wyjścia 1)\n"
           "  --data DIR     używa wydań, których pliki zawiera DIR, zamiast danych\n"
           "                 wbudowanych, w oknie i w wierszu poleceń:\n" +
           files +
           "                 jedno wydanie albo więcej. Pliki ścisłe to tekst UTF-8 z kolumnami\n"
           "                 rozdzielonymi tabulatorami i wierszem nagłówka („symbol desc”\n"
           "                 dla klasyfikacji, " + headers + " dla klucza), podlegający\n"
           "                 tym samym regułom co dane wbudowane; plik, który łamie regułę,\n"
           "                 jest podany z numerem wiersza i nic nie jest pokazywane\n"
           "  --help         pokazuje ten tekst\n"
           "  --version      pokazuje nazwę i wersję programu („taksor " TAKSOR_VERSION "”)\n"
           "\n"
           "Wyjście w UTF-8, z jednym LF po każdym wierszu. Kod wyjścia: 0 przy powodzeniu,\n"
           "1 przy złych danych albo wyjściu, na które nie można pisać, 2 przy złym wywołaniu.\n";
}

} // namespace

// The text is put together anew at each call and returned by value. A Language other than Polish
// gets the English text, as in Message().
std::string Usage(Language language) { return language == Language::Polish ? PolishUsage() : EnglishUsage(); }

} // namespace taksor::cli
