#include "cli.h"

#include "cli/messages.h"
#include "common/countphrase.h"
#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "data/foldercache.h"
#include "export/exporttext.h"
#include "export/printers.h"
#include "search/further.h"
#include "search/search.h"
#include "views/classtree.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

namespace taksor::cli {
namespace {

// Forgets the last error before a write, so that a failure reads its own.
void ClearWriteError() {
    errno = 0;
#ifdef _WIN32
    _doserrno = 0;
#endif
}

// Whether the write that failed last failed because the output's reader
// went away (a pipe closed early). Windows's runtime reports that as
// EINVAL; the system's own error code tells it there: ERROR_BROKEN_PIPE,
// ERROR_NO_DATA or ERROR_PIPE_NOT_CONNECTED.
bool ReaderWentAway() {
#ifdef _WIN32
    constexpr unsigned long kBrokenPipe = 109, kNoData = 232, kPipeNotConnected = 233;
    if (_doserrno == kBrokenPipe || _doserrno == kNoData || _doserrno == kPipeNotConnected) return true;
#endif
    return errno == EPIPE;
}

// Standard output refused a write. A reader that went away (a closed pipe)
// is no error: the output simply ends there.
class OutputError : public std::runtime_error {
public:
    OutputError(const std::string& what, bool closed) : std::runtime_error(what), closed(closed) {}
    bool closed;
};

// Writes UTF-8 lines to the output in large pieces and stops the work at the
// first failed write.
class LineWriter {
public:
    LineWriter(std::ostream& out, Language language) : out_(out), language_(language) {
        buffer_.reserve(kChunk + 4096);
    }

    void Line(std::string_view cp1250Text) {
        buffer_ += cp1250::ToUtf8(cp1250Text);
        buffer_ += '\n';
        if (buffer_.size() >= kChunk) Write();
    }

    void Finish() {
        Write();
        ClearWriteError();
        if (!out_.flush()) Fail();
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;

    void Write() {
        ClearWriteError();
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        if (!out_) Fail();
        buffer_.clear();
    }

    [[noreturn]] void Fail() {
        const int e = errno;
        const bool closed = ReaderWentAway();
        throw OutputError(Message(language_, "cannot write to standard output") +
                              (e ? std::string(": ") + std::strerror(e) : ""),
                          closed);
    }

    std::ostream& out_;
    Language language_;
    std::string buffer_;
};

// Prints the one output the command line asked for, the report or the
// table rows (the same text as the window's table export), as the search
// hands it over.
class PrintSink : public search::SearchSink {
public:
    PrintSink(const data::EditionInfo& edition, LineWriter& writer, bool table)
        : table_(table), report_(edition, [&writer](const std::string& l) { writer.Line(l); }),
          rows_([&writer](const std::string& l) { writer.Line(l); }) {}
    void BeginBlock(int block) override {
        if (!table_) report_.BeginBlock(block);
    }
    void AddResultRow(const std::string& code, const std::string& previousCode, const std::string& desc) override {
        if (keepCodes_) shown_.insert(code);
        if (table_) rows_.Row(code, previousCode, desc);
        else report_.Row(code, previousCode, desc);
    }
    // Keeps the codes of the rows printed, for the further block to pass over.
    void KeepCodes() { keepCodes_ = true; }
    bool Shown(std::string_view code) const { return shown_.count(std::string(code)) > 0; }

    // The further block: in the report after an empty line under a caption
    // of its own; in the table its rows after the others.
    void PrintFurther(const search::FurtherBlock& block, const data::Edition& edition, const exporting::LineOut& out) {
        if (block.Empty()) return;
        if (!table_) {
            out("");
            out(search::FurtherCaption(block));
            out(exporting::ReportRule());
        }
        const search::FoundRows reader(edition);
        for (std::size_t i = 0; i < block.Size(); ++i) {
            const auto t = reader.TextsAt(0, block.Row(i));
            if (table_) rows_.Row(t.code, t.previousCode, t.desc);
            else report_.Row(t.code, t.previousCode, t.desc);
        }
    }

private:
    bool keepCodes_ = false;
    std::unordered_set<std::string> shown_;
    bool table_;
    exporting::ReportPrinter report_;
    exporting::TablePrinter rows_;
};

// A wrong command line: what is wrong, and where to read how it goes.
int UsageError(std::ostream& err, Language language, const std::string& what) {
    err << "taksor: " << what << '\n' << Message(language, "Try 'taksor --help'.") << '\n';
    return 2;
}

} // namespace

bool WantsCommandLine(const std::vector<std::string>& args) {
    return !(args.empty() || (args.size() == 2 && args[0] == "--data"));
}

std::optional<std::filesystem::path> WindowDataFolder(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "--data") return PathFromUtf8(args[1]);
    return std::nullopt;
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

namespace {

// What the command line asks for.
struct Request {
    bool search = false, table = false, tree = false, help = false, version = false;
    bool ignoreDiacritics = false, eachWord = false, exact = false;
    std::string text;
    std::optional<std::string> dataDir, editionId;
    const data::EditionInfo* edition = nullptr; // the edition asked for, if any
};

// Reads the arguments into the request; the message of the first wrong one.
std::optional<std::string> ReadArguments(const std::vector<std::string>& args, Language language, Request& r) {
    const auto say = [language](std::string_view english, std::initializer_list<std::string_view> values = {}) {
        return Message(language, english, values);
    };
    // An option that takes a value: given once, followed by its value.
    const auto value = [&](std::size_t& i, std::optional<std::string>& into, const char* missing) -> std::optional<std::string> {
        if (into) return say("%1 given twice", {args[i]});
        if (i + 1 >= args.size()) return say(missing);
        into = args[++i];
        return std::nullopt;
    };
    std::optional<std::string> text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string> wrong;
        if (a == "--search") wrong = value(i, text, "--search needs a TEXT");
        else if (a == "--data") wrong = value(i, r.dataDir, "--data needs a folder");
        else if (a == "--edition") wrong = value(i, r.editionId, "--edition needs an ID");
        else if (a == "--table") r.table = true;
        else if (a == "--ignore-diacritics") r.ignoreDiacritics = true;
        else if (a == "--each-word") r.eachWord = true;
        else if (a == "--exact") r.exact = true;
        else if (a == "--tree") r.tree = true;
        else if (a == "--help" || a == "-h") r.help = true;
        else if (a == "--version") r.version = true;
        else wrong = say("unknown option \"%1\"", {a});
        if (wrong) return wrong;
    }
    r.search = text.has_value();
    r.text = text.value_or("");
    if (r.help || r.version) return std::nullopt;
    if (r.search == r.tree) return say("give either --search TEXT or --tree");
    for (const auto& [given, name] : {std::pair{r.table, "--table"}, std::pair{r.ignoreDiacritics, "--ignore-diacritics"},
                                      std::pair{r.eachWord, "--each-word"}, std::pair{r.exact, "--exact"}})
        if (given && !r.search) return say("%1 goes with --search", {name});
    r.edition = r.editionId ? data::FindEdition(*r.editionId) : nullptr;
    if (r.editionId && !r.edition) {
        std::vector<const data::EditionInfo*> known;
        for (const data::EditionInfo& e : data::KnownEditions()) known.push_back(&e);
        return say("no edition \"%1\"; the editions are %2", {*r.editionId, data::EditionIds(known)});
    }
    return std::nullopt;
}

// The edition's images: built in, or converted (and checked in full) from
// the data folder before anything is written. On a fault its message.
std::optional<std::string> ChooseEdition(const Request& r, Language language,
                                         std::vector<data::LoadedEdition>& folderEditions, data::EditionSource& source) {
    source = data::BuiltinSource(r.edition ? r.edition->id : data::DefaultEdition().id);
    if (!r.dataDir) return std::nullopt;
    try {
        folderEditions = data::LoadFolder(PathFromUtf8(*r.dataDir), data::UserCacheFolder());
    } catch (const data::SourceError& e) {
        return e.what();
    }
    const auto found = std::find_if(folderEditions.begin(), folderEditions.end(),
                                    [&](const data::LoadedEdition& e) { return !r.edition || e.info == r.edition; });
    if (found == folderEditions.end()) {
        std::vector<const data::EditionInfo*> held;
        for (const auto& e : folderEditions) held.push_back(e.info);
        return Message(language, "%1 holds no %2 (%3 and %4); it holds %5",
                       {*r.dataDir, r.edition->name, r.edition->positionsFile, r.edition->keyFile,
                        data::EditionIds(held)});
    }
    source = found->Source();
    return std::nullopt;
}

// Counts what a search finds, keeping nothing.
class CountSink : public search::SearchSink {
public:
    void BeginBlock(int) override {}
    void AddResultRow(const std::string&, const std::string&, const std::string&) override {}
    bool WantsTexts() const override { return false; }
};

// The rows a text finds in an edition: the exact search's, or else (given
// the edition's further search) the further block's.
std::size_t CountFound(data::Edition& edition, const std::string& text, const search::SearchOptions& options,
                       const search::FurtherSearch* further) {
    CountSink sink;
    const auto result = search::RunSearch(edition, text, sink, options);
    search::UnfilterAfterSearch(edition);
    if (result.count > 0) return static_cast<std::size_t>(result.count);
    if (!further || !search::WantsFurtherBlock(result.text)) return 0;
    const auto block = further->Find(result.text, options);
    return block.Size() + block.found.more;
}

std::string Records(std::size_t n) {
    return std::to_string(n) + " " + CountPhrase(static_cast<std::int32_t>(n), "rekord");
}

// What a search that found nothing at all tried, and what could help
// (code page 1250 lines): the other built-in edition when the text is
// found there, the search without Polish letters, a shorter text (the text
// without its last word, or its word without its last one to three
// letters, as the exact search finds it).
std::string NothingFound(const Request& r, data::Edition& edition, const search::FurtherSearch& further,
                         const std::string& text, const search::SearchOptions& options) {
    std::string lines = "Brak wynik\xF3w dla \x84" + text + "\x94";
    if (!r.dataDir)
        for (const data::EditionInfo& other : data::KnownEditions()) {
            if (&other == &edition.Info()) continue;
            data::BuiltinEdition there(other.id);
            there.positions.Open();
            there.key.Open();
            const search::FurtherSearch thereFurther(there);
            if (const std::size_t n = CountFound(there, text, options, &thereFurther))
                lines += std::string("\n  w ") + other.name + ": " + Records(n) + " (--edition " + other.id + ")";
        }
    if (!options.ignoreDiacritics && search::WantsFurtherBlock(text)) {
        search::SearchOptions base = options;
        base.ignoreDiacritics = true;
        if (const std::size_t n = CountFound(edition, text, base, &further))
            lines += "\n  bez polskich liter: " + Records(n) + " (--ignore-diacritics)";
    }
    std::vector<std::string> shorter;
    const std::vector<std::string> words = search::SearchWords(text);
    if (words.size() > 1) {
        shorter.push_back(search::TrimSearchText(std::string_view(text).substr(0, text.rfind(words.back()))));
    } else {
        for (std::size_t cut = 1; cut <= 3 && text.size() >= cut + 3; ++cut) shorter.push_back(text.substr(0, text.size() - cut));
    }
    for (const std::string& s : shorter)
        if (const std::size_t n = CountFound(edition, s, options, nullptr)) {
            lines += "\n  kr\xF3tszy tekst: \x84" + s + "\x94: " + Records(n);
            break;
        }
    return lines;
}

// Writes the tree or the search's output; returns the exit status.
int WriteOutput(const Request& r, data::Edition& edition, std::ostream& out, std::ostream& err, Language language) {
    LineWriter writer(out, language);
    try {
        if (r.tree) {
            views::ClassTree classTree;
            views::FillTree(edition.positions, classTree);
            classTree.FullExpand();
            exporting::PrintTree(classTree, [&writer](const std::string& line) { writer.Line(line); });
            writer.Finish();
            return 0;
        }
        PrintSink sink(edition.Info(), writer, r.table);
        // Characters outside code page 1250 match nothing.
        const std::string trimmed = cp1250::FromUtf8(search::TrimSearchText(r.text));
        search::SearchOptions options;
        options.ignoreDiacritics = r.ignoreDiacritics;
        options.eachWord = r.eachWord;
        options.pastedCodes = !r.exact;
        const bool further = !r.exact && search::WantsFurtherBlock(trimmed);
        if (further) sink.KeepCodes();
        const auto result = search::RunSearch(edition, trimmed, sink, options);
        search::FurtherBlock block;
        const search::FurtherSearch furtherSearch(edition);
        if (further && search::WantsFurtherBlock(result.text)) {
            search::UnfilterAfterSearch(edition);
            const int symbol = edition.positions.FieldIndex("symbol");
            block = furtherSearch.Find(result.text, options, [&](std::uint32_t row) {
                return result.count > 0 && sink.Shown(edition.positions.TextAt(symbol, row));
            });
            sink.PrintFurther(block, edition, [&writer](const std::string& l) { writer.Line(l); });
        }
        writer.Finish();
        if (result.ran) err << cp1250::ToUtf8(result.message) << '\n';
        if (result.ran && !r.exact && result.count == 0 && block.Empty())
            err << cp1250::ToUtf8(NothingFound(r, edition, furtherSearch, trimmed, options)) << '\n';
    } catch (const OutputError& e) {
        if (e.closed) return 0;
        err << "taksor: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Language language) {
    Request request;
    if (const auto wrong = ReadArguments(args, language, request)) return UsageError(err, language, *wrong);
    if (request.help || request.version) {
        ClearWriteError();
        if (request.help) out << Usage(language);
        else out << "taksor " TAKSOR_VERSION "\n";
        if (!out.flush()) {
            if (ReaderWentAway()) return 0;
            err << "taksor: " << Message(language, "cannot write to standard output") << '\n';
            return 1;
        }
        return 0;
    }
    std::vector<data::LoadedEdition> folderEditions;
    data::EditionSource source;
    if (const auto fault = ChooseEdition(request, language, folderEditions, source)) {
        err << "taksor: " << *fault << '\n';
        return 1;
    }
    data::Edition edition(source);
    edition.positions.Open();
    edition.key.Open();
    return WriteOutput(request, edition, out, err, language);
}

} // namespace taksor::cli
