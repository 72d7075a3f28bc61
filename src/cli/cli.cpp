#include "cli.h"

#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "data/foldercache.h"
#include "export/exporttext.h"
#include "export/printers.h"
#include "search/search.h"
#include "views/classtree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace taksor::cli {
namespace {

// The usage text; the lines on editions and data files come from the
// editions the program knows.
std::string Usage() {
    std::string editions, files, headers;
    for (const data::EditionInfo& e : data::KnownEditions()) {
        const bool first = &e == &data::DefaultEdition();
        editions += std::string("                 ") + e.id + ": " + e.name + " with its key to " + e.previousName +
                    (first ? " (the default)" : "") + "\n";
        files += std::string("                   DIR/") + e.positionsFile + " with DIR/" + e.keyFile + "\n";
        headers += std::string(headers.empty() ? "" : ", ") + "\"" + e.keyCodeField + " " + e.keyPreviousField + "\"";
    }
    return "Usage: taksor [--data DIR] [--edition ID] [--search TEXT [--table] [--ignore-diacritics] | --tree | --help]\n"
           "\n"
           "Without options (or with --data DIR only) Taksor opens its window.\n"
           "\n"
           "  --search TEXT  search the classification as the window does and\n"
           "                 write the text report to standard output; the status message\n"
           "                 (\"Znaleziono 3 rekordy\") goes to standard error. A TEXT that begins\n"
           "                 with a digit is a code prefix (it is also looked for among the\n"
           "                 previous edition's codes); any other TEXT is a fragment of a\n"
           "                 description, in any case. \"*\" and \"%\" stand for any run of\n"
           "                 characters, \"_\" for one character.\n"
           "  --table        with --search: write the result rows as TAB-separated lines\n"
           "                 (code, previous edition's code, description) instead of the report\n"
           "  --ignore-diacritics\n"
           "                 with --search: a description search takes each Polish letter\n"
           "                 for its base letter, in TEXT and in the descriptions alike\n"
           "                 (\"zyto\" finds \"\xC5\xBByto\"); code searches stay as they are\n"
           "  --tree         write the whole classification tree, one position a line,\n"
           "                 indented by two blanks per level\n"
           "  --edition ID   with --search or --tree: the edition to use, one of\n" +
           editions +
           "                 With --data DIR the default is the first edition DIR holds;\n"
           "                 an edition DIR does not hold cannot be asked for (exit status 1)\n"
           "  --data DIR     use the editions whose files DIR holds instead of the built-in\n"
           "                 data, in the window and on the command line alike:\n" +
           files +
           "                 either edition or both. The files are UTF-8 text with\n"
           "                 TAB-separated columns and a header line (\"symbol desc\" for a\n"
           "                 classification, " + headers + " for a key), held to the\n"
           "                 same rules as the built-in data; a file that breaks one is\n"
           "                 named with its line and nothing is shown\n"
           "  --help         show this text\n"
           "\n"
           "Output is UTF-8 with one LF after each line. Exit status: 0 on success,\n"
           "1 for bad data or output that cannot be written, 2 for a wrong command line.\n";
}

// Standard output refused a write.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes UTF-8 lines to the output in large pieces and stops the work at the
// first failed write.
class LineWriter {
public:
    explicit LineWriter(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 4096); }

    void Line(std::string_view cp1250Text) {
        buffer_ += cp1250::ToUtf8(cp1250Text);
        buffer_ += '\n';
        if (buffer_.size() >= kChunk) Write();
    }

    void Finish() {
        Write();
        errno = 0;
        if (!out_.flush()) Fail();
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;

    void Write() {
        errno = 0;
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        if (!out_) Fail();
        buffer_.clear();
    }

    [[noreturn]] void Fail() {
        const int e = errno;
        throw OutputError(std::string("cannot write to standard output") + (e ? std::string(": ") + std::strerror(e) : ""));
    }

    std::ostream& out_;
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
        if (table_) rows_.Row(code, previousCode, desc);
        else report_.Row(code, previousCode, desc);
    }

private:
    bool table_;
    exporting::ReportPrinter report_;
    exporting::TablePrinter rows_;
};

int UsageError(std::ostream& err, const std::string& what) {
    err << "taksor: " << what << "\n\n" << Usage();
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

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool search = false, table = false, tree = false, help = false, ignoreDiacritics = false;
    std::string text;
    std::optional<std::string> dataDir, editionId;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--search") {
            if (search) return UsageError(err, "--search given twice");
            if (i + 1 >= args.size()) return UsageError(err, "--search needs a TEXT");
            search = true;
            text = args[++i];
        } else if (a == "--data") {
            if (dataDir) return UsageError(err, "--data given twice");
            if (i + 1 >= args.size()) return UsageError(err, "--data needs a folder");
            dataDir = args[++i];
        } else if (a == "--edition") {
            if (editionId) return UsageError(err, "--edition given twice");
            if (i + 1 >= args.size()) return UsageError(err, "--edition needs an ID");
            editionId = args[++i];
        } else if (a == "--table") {
            table = true;
        } else if (a == "--ignore-diacritics") {
            ignoreDiacritics = true;
        } else if (a == "--tree") {
            tree = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else {
            return UsageError(err, "unknown option \"" + a + "\"");
        }
    }
    if (help) {
        out << Usage();
        if (!out.flush()) {
            err << "taksor: cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    if (search == tree) return UsageError(err, "give either --search TEXT or --tree");
    if (table && !search) return UsageError(err, "--table goes with --search");
    if (ignoreDiacritics && !search) return UsageError(err, "--ignore-diacritics goes with --search");
    const data::EditionInfo* asked = editionId ? data::FindEdition(*editionId) : nullptr;
    if (editionId && !asked) {
        std::vector<const data::EditionInfo*> known;
        for (const data::EditionInfo& e : data::KnownEditions()) known.push_back(&e);
        return UsageError(err, "no edition \"" + *editionId + "\"; the editions are " + data::EditionIds(known));
    }

    // Data from a folder is converted and checked in full before anything
    // is written.
    std::vector<data::LoadedEdition> folderEditions;
    data::EditionSource source = data::BuiltinSource(asked ? asked->id : data::DefaultEdition().id);
    if (dataDir) {
        try {
            folderEditions = data::LoadFolder(PathFromUtf8(*dataDir), data::UserCacheFolder());
        } catch (const data::SourceError& e) {
            err << "taksor: " << e.what() << '\n';
            return 1;
        }
        const auto found = std::find_if(folderEditions.begin(), folderEditions.end(),
                                        [&](const data::LoadedEdition& e) { return !asked || e.info == asked; });
        if (found == folderEditions.end()) {
            std::vector<const data::EditionInfo*> held;
            for (const auto& e : folderEditions) held.push_back(e.info);
            err << "taksor: " << *dataDir << " holds no " << asked->name << " (" << asked->positionsFile << " and "
                << asked->keyFile << "); it holds " << data::EditionIds(held) << '\n';
            return 1;
        }
        source = found->Source();
    }
    data::Edition edition(source);
    edition.positions.Open();
    edition.key.Open();

    LineWriter writer(out);
    try {
        if (tree) {
            views::ClassTree classTree;
            views::FillTree(edition.positions, classTree);
            classTree.FullExpand();
            exporting::PrintTree(classTree, [&writer](const std::string& line) { writer.Line(line); });
            writer.Finish();
            return 0;
        }

        PrintSink sink(edition.Info(), writer, table);
        // Characters outside code page 1250 match nothing.
        const std::string trimmed = cp1250::FromUtf8(search::TrimSearchText(text));
        search::SearchOptions options;
        options.ignoreDiacritics = ignoreDiacritics;
        const auto result = search::RunSearch(edition, trimmed, sink, options);
        writer.Finish();
        if (result.ran) err << cp1250::ToUtf8(result.message) << '\n';
    } catch (const OutputError& e) {
        err << "taksor: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace taksor::cli
