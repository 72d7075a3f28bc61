#include "cli.h"

#include "cli/messages.h"
#include "common/countphrase.h"
#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "data/foldercache.h"
#include "editions/classificationdata.h"
#include "editions/programeditions.h"
#include "export/exporttext.h"
#include "export/printers.h"
#include "search/chain.h"
#include "search/further.h"
#include "search/search.h"
#include "search/suggest.h"
#include "tree/classtree.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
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
// hands it over. In an edition with notes each row ends with its pair's
// note, a column of its own ("zakres").
class PrintSink : public search::SearchSink {
public:
    PrintSink(const data::Edition& edition, LineWriter& writer, bool table, bool exactOnly)
        : table_(table), reader_(edition, exactOnly), writer_(writer),
          report_(edition.Info(), [this](const std::string& l) { writer_.Line(l); }, reader_.Columns()),
          rows_([this](const std::string& l) { writer_.Line(l); }) {}
    void BeginBlock(int block) override {
        if (!table_) report_.BeginBlock(block);
    }
    void AddRow(int block, std::size_t row) override {
        // Kept, for the chain block to pass over the pairs shown.
        if (block < search::kFurtherBlock) reader_.Add(block, row);
        const data::ResultRow cells = reader_.RowAt(block, row);
        if (keepCodes_) shown_.insert(std::string(cells[data::Column::Code]));
        if (table_) rows_.Row(cells);
        else report_.Row(cells);
    }
    // Keeps the codes of the rows printed, for the further block to pass over.
    void KeepCodes() { keepCodes_ = true; }
    bool Shown(std::string_view code) const { return shown_.count(std::string(code)) > 0; }

    // The chain blocks of a code search, after the others, as the further
    // block is printed; the number of their rows.
    std::size_t PrintChains(const std::vector<const data::Edition*>& through, const search::SearchResult& result,
                            const search::SearchOptions& options, const exporting::LineOut& out) {
        const std::size_t added = search::AddChainBlocks(through, result, options, reader_);
        for (std::size_t c = 0; c < reader_.ChainCount(); ++c) {
            const search::ChainBlock& chain = *reader_.Chain(search::kChainBlock + static_cast<int>(c));
            if (!table_) {
                std::string line;
                for (std::size_t i = 0; i < exporting::ReportBlockHeadLines(chain.block); ++i) {
                    exporting::ReportBlockHeadLine(chain.block, i, chain.Caption(), line);
                    out(line);
                }
            }
            for (std::size_t i = 0; i < chain.Size(); ++i) AddRow(chain.block, i);
        }
        return added;
    }

    // The further block: in the report after an empty line under a caption
    // of its own; in the table its rows after the others.
    void PrintFurther(const search::FurtherBlock& block, const exporting::LineOut& out) {
        if (block.Empty()) return;
        if (!table_) {
            // Its head as any block's after the first, its caption for the
            // header.
            std::string line;
            for (std::size_t i = 0; i < exporting::ReportBlockHeadLines(search::kFurtherBlock); ++i) {
                exporting::ReportBlockHeadLine(search::kFurtherBlock, i, search::FurtherCaption(block), line);
                out(line);
            }
        }
        for (std::size_t i = 0; i < block.Size(); ++i) AddRow(search::kFurtherBlock, block.Row(i));
    }

private:
    bool table_;
    search::FoundRows reader_;
    LineWriter& writer_;
    bool keepCodes_ = false;
    std::unordered_set<std::string> shown_;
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

// The search options' flags: each turns one rule of the search on.
struct SearchFlag {
    const char* flag;
    bool search::SearchOptions::*option;
};

const SearchFlag kSearchFlags[] = {
    {"--ignore-diacritics", &search::SearchOptions::ignoreDiacritics},
    {"--each-word", &search::SearchOptions::eachWord},
    {"--exact", &search::SearchOptions::exactOnly},
};

const SearchFlag* FindSearchFlag(std::string_view arg) {
    for (const SearchFlag& f : kSearchFlags)
        if (arg == f.flag) return &f;
    return nullptr;
}

// What the command line asks for.
struct Request {
    bool search = false, table = false, tree = false, help = false, version = false;
    search::SearchOptions options;
    std::string text;
    std::optional<std::string> dataDir, editionId;
    const data::EditionInfo* edition = nullptr; // the edition asked for, if any
};

// Reads the arguments into the request; the message of the first wrong one.
// An option's value follows it as the next argument or after "=" in the
// same one (--search=rower); an argument that is no option is the search
// text (taksor rower), the words of several joined by blanks, and so is
// every argument after "--".
std::optional<std::string> ReadArguments(const std::vector<std::string>& args, Language language, Request& r) {
    const auto say = [language](std::string_view english, std::initializer_list<std::string_view> values = {}) {
        return Message(language, english, values);
    };
    std::optional<std::string> text, bareText;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& given = args[i];
        if (optionsEnded || given.empty() || given[0] != '-' || given == "-") {
            bareText = bareText ? *bareText + ' ' + given : given;
            continue;
        }
        if (given == "--") {
            optionsEnded = true;
            continue;
        }
        // The option's name, and the value given after "=" if any.
        const std::size_t equals = given.rfind("--", 0) == 0 ? given.find('=') : std::string::npos;
        const std::string a = given.substr(0, equals);
        std::optional<std::string> inlineValue;
        if (equals != std::string::npos) inlineValue = given.substr(equals + 1);
        // An option that takes a value: given once, with its value.
        const auto value = [&](std::optional<std::string>& into, const char* missing) -> std::optional<std::string> {
            if (into) return say("%1 given twice", {a});
            if (inlineValue) into = *inlineValue;
            else if (i + 1 >= args.size()) return say(missing);
            else into = args[++i];
            return std::nullopt;
        };
        std::optional<std::string> wrong;
        if (a == "--search") wrong = value(text, "--search needs a TEXT");
        else if (a == "--data") wrong = value(r.dataDir, "--data needs a folder");
        else if (a == "--edition") wrong = value(r.editionId, "--edition needs an ID");
        else if (inlineValue) wrong = say("unknown option \"%1\"", {given});
        else if (a == "--table") r.table = true;
        else if (const SearchFlag* f = FindSearchFlag(a)) r.options.*f->option = true;
        else if (a == "--tree") r.tree = true;
        else if (a == "--help" || a == "-h") r.help = true;
        else if (a == "--version") r.version = true;
        else wrong = say("unknown option \"%1\"", {a});
        if (wrong) return wrong;
    }
    if (bareText) {
        if (text) return say("the search TEXT given twice: after --search and without it");
        text = bareText;
    }
    r.search = text.has_value();
    r.text = text.value_or("");
    if (r.help || r.version) return std::nullopt;
    if (r.search == r.tree) return say("give either --search TEXT or --tree");
    if (r.table && !r.search) return say("%1 goes with --search", {"--table"});
    for (const SearchFlag& f : kSearchFlags)
        if (r.options.*f.option && !r.search) return say("%1 goes with --search", {f.flag});
    r.edition = r.editionId ? data::FindEdition(*r.editionId) : nullptr;
    // A data folder may describe editions of its own: an id not built in
    // is looked for there.
    if (r.editionId && !r.edition && !r.dataDir) {
        std::vector<const data::EditionInfo*> known;
        for (const data::EditionInfo& e : data::KnownEditions()) known.push_back(&e);
        return say("no edition \"%1\"; the editions are %2", {*r.editionId, data::EditionIds(known)});
    }
    return std::nullopt;
}

// The editions: those converted (and checked in full) from the data folder
// before anything is written, else the built-in ones; the one asked for is
// shown, else the folder's first or the default built-in one. On a fault
// its message.
std::optional<std::string> ChooseEdition(const Request& r, Language language,
                                         std::vector<data::LoadedEdition>& folderEditions,
                                         std::unique_ptr<editions::ClassificationData>& held) {
    const auto asked = [&](const data::EditionInfo& e) {
        return !r.editionId || *r.editionId == e.id || *r.editionId == e.fullId;
    };
    std::vector<std::unique_ptr<data::Edition>> tables;
    if (r.dataDir) {
        try {
            folderEditions = data::LoadFolder(PathFromUtf8(*r.dataDir), data::UserCacheFolder());
            // The tables of the edition to be shown are filled here: kept
            // images the tables refuse are then made anew from the files.
            const auto found = std::find_if(folderEditions.begin(), folderEditions.end(),
                                            [&](const data::LoadedEdition& e) { return asked(*e.info); });
            if (found != folderEditions.end()) {
                const auto index = static_cast<std::size_t>(found - folderEditions.begin());
                tables.resize(index + 1);
                tables[index] = data::FillTables(folderEditions, index, PathFromUtf8(*r.dataDir), data::UserCacheFolder());
            }
        } catch (const data::SourceError& e) {
            return e.what();
        }
    }
    const std::vector<data::EditionSource> sources = editions::ProgramEditions(folderEditions);
    held = std::make_unique<editions::ClassificationData>(sources, std::move(tables));
    const std::string_view id = r.editionId ? std::string_view(*r.editionId)
                                : r.dataDir ? std::string_view(sources.front().info->id)
                                            : std::string_view(data::DefaultEdition().id);
    if (held->Select(id)) return std::nullopt;
    std::vector<const data::EditionInfo*> offered;
    for (const auto& e : sources) offered.push_back(e.info);
    if (!r.dataDir || !r.edition) {
        // An id neither built in nor described by the folder.
        std::vector<const data::EditionInfo*> known;
        for (const data::EditionInfo& e : data::KnownEditions()) known.push_back(&e);
        for (const data::EditionInfo* e : offered)
            if (std::find(known.begin(), known.end(), e) == known.end()) known.push_back(e);
        return Message(language, "no edition \"%1\"; the editions are %2", {std::string(id), data::EditionIds(known)});
    }
    return Message(language, "%1 holds no %2 (%3 and %4); it holds %5",
                   {*r.dataDir, r.edition->name, r.edition->positionsFile, r.edition->keyFile,
                    data::EditionIds(offered)});
}

std::string Records(std::size_t n) {
    return std::to_string(n) + " " + CountPhrase(static_cast<std::int32_t>(n), "rekord");
}

// What a search that found nothing at all tried, and what could help
// (code page 1250 lines, see search::WhatCouldHelp); another edition is
// one built in that search::OffersEdition names, and only without a data
// folder.
std::string NothingFound(const Request& r, const data::Edition& edition, const search::FurtherSearch& further,
                         const std::string& text, const search::SearchOptions& options) {
    std::vector<std::unique_ptr<data::BuiltinEdition>> tables;
    std::vector<std::unique_ptr<search::FurtherSearch>> searches;
    std::vector<search::OtherEdition> others;
    if (!r.dataDir)
        for (const data::EditionInfo& other : data::KnownEditions()) {
            if (&other == &edition.Info() || !search::OffersEdition(edition.Info(), other, text)) continue;
            tables.push_back(std::make_unique<data::BuiltinEdition>(other.id));
            searches.push_back(std::make_unique<search::FurtherSearch>(*tables.back()));
            others.push_back({tables.back().get(), searches.back().get()});
        }
    std::string lines = "Brak wynik\xF3w dla \x84" + text + "\x94";
    for (const search::Suggestion& s : search::WhatCouldHelp(edition, further, others, text, options)) {
        switch (s.kind) {
        case search::Suggestion::Kind::OtherEdition:
            lines += std::string("\n  w ") + s.edition->Info().name + ": " + Records(s.count) + " (--edition " +
                     s.edition->Info().id + ")";
            break;
        case search::Suggestion::Kind::WithoutPolishLetters:
            lines += "\n  bez polskich liter: " + Records(s.count) + " (--ignore-diacritics)";
            break;
        case search::Suggestion::Kind::ShorterText:
            lines += "\n  kr\xF3tszy tekst: \x84" + s.text + "\x94: " + Records(s.count);
            break;
        }
    }
    return lines;
}

// Writes the tree or the search's output; returns the exit status.
int WriteOutput(const Request& r, editions::ClassificationData& held, std::ostream& out, std::ostream& err,
                Language language) {
    LineWriter writer(out, language);
    try {
        if (r.tree) {
            tree::ClassTree classTree;
            held.FillTree(classTree);
            classTree.FullExpand();
            exporting::PrintTree(classTree, [&writer](const std::string& line) { writer.Line(line); });
            writer.Finish();
            return 0;
        }
        PrintSink sink(held.Tables(), writer, r.table, r.options.exactOnly);
        // Characters outside code page 1250 match nothing.
        const std::string trimmed = cp1250::FromUtf8(search::TrimSearchText(r.text));
        const search::SearchOptions& options = r.options;
        const bool further = !options.exactOnly && search::WantsFurtherBlock(trimmed);
        if (further) sink.KeepCodes();
        auto result = held.Search(trimmed, sink, options);
        if (!options.exactOnly && result.ran && result.query.codeSearch)
            if (const std::size_t chained = sink.PrintChains(held.Through(), result, options,
                                                             [&writer](const std::string& l) { writer.Line(l); })) {
                result.count += static_cast<int>(chained);
                result.message = search::CountMessage(result.count);
            }
        data::Edition& edition = held.Tables();
        search::FurtherBlock block;
        const search::FurtherSearch furtherSearch(edition);
        if (further && search::WantsFurtherBlock(result.text)) {
            const int symbol = edition.positions.FieldIndex("symbol");
            block = furtherSearch.Find(result.text, options, [&](std::uint32_t row) {
                return result.count > 0 && sink.Shown(edition.positions.TextAt(symbol, row));
            });
            sink.PrintFurther(block, [&writer](const std::string& l) { writer.Line(l); });
        }
        writer.Finish();
        // An empty text finds nothing, and says so as any search does.
        const std::string message = result.ran ? result.message : "Znaleziono 0 " + CountPhrase(0, "rekord");
        err << cp1250::ToUtf8(message) << '\n';
        if (result.ran && !options.exactOnly && result.count == 0 && block.Empty())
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
    std::unique_ptr<editions::ClassificationData> held;
    if (const auto fault = ChooseEdition(request, language, folderEditions, held)) {
        err << "taksor: " << *fault << '\n';
        return 1;
    }
    return WriteOutput(request, *held, out, err, language);
}

} // namespace taksor::cli
