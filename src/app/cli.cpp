/*
 * Decides whether the arguments call for the window or for text output, and carries out the
 * latter. RunCommandLine reads the whole argument list, answers help or version, rejects
 * combinations that make no sense, and then loads the tables. Tree lines go straight to a
 * LineWriter, while a search reaches it through a WriteSink. Text stays in code page 1250 until
 * LineWriter turns it into UTF-8, and Finish has to be the last call on it.
 */
#include "cli.h"

#include "common/cp1250.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "export/exporttext.h"
#include "search/search.h"
#include "views/classtree.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace taksor::app {
namespace {

// Goes out as it stands, not through LineWriter, so the Polish letter is spelled as its two UTF-8
// bytes; the y after them is no hex digit and so ends the escape.
const char* const kUsage =
    "Usage: taksor [--data DIR] [--search TEXT [--table] [--ignore-diacritics] | --tree | --help | --version]\n"
    "\n"
    "Without options (or with --data DIR only) Taksor opens its window.\n"
    "\n"
    "  --search TEXT  search the PKWiU 2008 classification as the window does and\n"
    "                 write the text report to standard output; the status message\n"
    "                 (\"Znaleziono 3 rekordy\") goes to standard error. A TEXT that begins\n"
    "                 with a digit is a code prefix (it is also looked for among the 2004\n"
    "                 codes); any other TEXT is a fragment of a description, in any case.\n"
    "                 \"*\" and \"%\" stand for any run of characters, \"_\" for one character.\n"
    "  --table        with --search: write the result rows as TAB-separated lines\n"
    "                 (2008 code, 2004 code, description) instead of the report\n"
    "  --ignore-diacritics\n"
    "                 with --search: a description search takes each Polish letter\n"
    "                 for its base letter, in TEXT and in the descriptions alike\n"
    "                 (\"zyto\" finds \"\xC5\xBByto\"); code searches stay as they are\n"
    "  --tree         write the whole classification tree, one position a line,\n"
    "                 indented by two blanks per level\n"
    "  --data DIR     use the classification in DIR/pkwiu2008.tsv and its key to\n"
    "                 PKWiU 2004 in DIR/pkwiu2008-2004.tsv instead of the built-in\n"
    "                 data, in the window and on the command line alike. The files\n"
    "                 are UTF-8 text with TAB-separated columns and a header line\n"
    "                 (\"symbol desc\" and \"n8 n4\"), held to the same rules as the\n"
    "                 built-in data; a file that breaks one is named with its line\n"
    "                 and nothing is shown\n"
    "  --help         show this text\n"
    "  --version      show the program's name and version (\"taksor " TAKSOR_VERSION "\")\n"
    "\n"
    "Output is UTF-8 with one LF after each line. Exit status: 0 on success,\n"
    "1 for bad data or output that cannot be written, 2 for a wrong command line.\n";

// Standard output refused a write.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes UTF-8 lines to the output in large pieces and stops the work at the
// first failed write.
class LineWriter {
public:
    // The spare 4096 bytes let a line of up to that length cross the threshold without a
    // reallocation.
    explicit LineWriter(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 4096); }

    void Line(std::string_view cp1250Text) {
        buffer_ += cp1250::ToUtf8(cp1250Text);
        buffer_ += '\n';
        if (buffer_.size() >= kChunk) Write();
    }

    // Must be called after the last line: no destructor does it, so text still below the threshold
    // would be lost. The flush is checked too, because a full disk may show up first when the
    // stream passes on its own buffer.
    void Finish() {
        Write();
        errno = 0;
        if (!out_.flush()) Fail();
    }

private:
    // A threshold, not a limit: at 65,530 bytes a 20-byte line still goes in whole, and the 65,550
    // are then written at once.
    static constexpr std::size_t kChunk = 64 * 1024;

    void Write() {
        // Cleared so that Fail does not report a cause left over from an earlier, unrelated call.
        errno = 0;
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        if (!out_) Fail();
        buffer_.clear();
    }

    // The stream gives no reason for a failure, so errno supplies it; when that is still 0 the
    // message ends without one.
    [[noreturn]] void Fail() {
        const int e = errno;
        throw OutputError(std::string("cannot write to standard output") + (e ? std::string(": ") + std::strerror(e) : ""));
    }

    std::ostream& out_;
    std::string buffer_;
};

// Writes the one output the command line asked for, the report or the
// table rows, as the search hands it over; the other is dropped.
class WriteSink : public search::SearchSink {
public:
    WriteSink(LineWriter& writer, bool table) : writer_(writer), table_(table) {}
    void AddReportLine(const std::string& line) override {
        if (!table_) writer_.Line(line);
    }
    void AddResultRow(const std::string& a, const std::string& b, const std::string& c) override {
        if (!table_) return;
        // The same text as the window's table export ("%s\t%s\t%s").
        row_.assign(a).append(1, '\t').append(b).append(1, '\t').append(c);
        writer_.Line(row_);
    }

private:
    LineWriter& writer_;
    bool table_;
    std::string row_;
};

int UsageError(std::ostream& err, const std::string& what) {
    err << "taksor: " << what << "\n\n" << kUsage;
    return 2;
}

} // namespace

// A --data pair alone opens the window, so {"--data", "x"} gives false. A lone "--data" gives true
// and ends in the usage error for a missing folder.
bool WantsCommandLine(const std::vector<std::string>& args) {
    return !(args.empty() || (args.size() == 2 && args[0] == "--data"));
}

// Tests the same shape as WantsCommandLine; the two must stay in step, or the window would open
// without the folder asked for.
std::optional<std::filesystem::path> WindowDataFolder(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "--data") return PathFromUtf8(args[1]);
    return std::nullopt;
}

// Going through char8_t makes the path read the bytes as UTF-8; a plain char string would be taken
// in the system's code page on Windows.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool search = false, table = false, tree = false, help = false, version = false, ignoreDiacritics = false;
    std::string text;
    std::optional<std::string> dataDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--search") {
            if (search) return UsageError(err, "--search given twice");
            if (i + 1 >= args.size()) return UsageError(err, "--search needs a TEXT");
            search = true;
            // Taken unseen, even when it looks like an option: "--search --tree" searches for the
            // text "--tree".
            text = args[++i];
        } else if (a == "--data") {
            if (dataDir) return UsageError(err, "--data given twice");
            if (i + 1 >= args.size()) return UsageError(err, "--data needs a folder");
            dataDir = args[++i];
        } else if (a == "--table") {
            table = true;
        } else if (a == "--ignore-diacritics") {
            ignoreDiacritics = true;
        } else if (a == "--tree") {
            tree = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else {
            return UsageError(err, "unknown option \"" + a + "\"");
        }
    }
    // Comes after the loop, so an unknown option beside --help still ends with status 2, and
    // before the combination checks, so "--help --table" shows the help.
    if (help || version) {
        if (help) out << kUsage;
        else out << "taksor " TAKSOR_VERSION "\n";
        if (!out.flush()) {
            err << "taksor: cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    // Equal flags mean that neither or both were given. A lone --table therefore fails here, and
    // the next two checks catch options used beside --tree.
    if (search == tree) return UsageError(err, "give either --search TEXT or --tree");
    if (table && !search) return UsageError(err, "--table goes with --search");
    if (ignoreDiacritics && !search) return UsageError(err, "--ignore-diacritics goes with --search");

    // Data from a folder is converted and checked in full before anything
    // is written.
    data::Images folderImages;
    data::TableImages images = data::BuiltinImages();
    if (dataDir) {
        try {
            folderImages = data::ConvertFolder(PathFromUtf8(*dataDir));
        } catch (const data::SourceError& e) {
            err << "taksor: " << e.what() << '\n';
            return 1;
        }
        // The converted data belongs to folderImages, which is declared ahead of the tables and so
        // destroyed after them.
        images = {folderImages.classification, folderImages.correspondence};
    }
    data::BuiltinTables tables(images);
    tables.vt1.Open();
    tables.vt2.Open();

    LineWriter writer(out);
    // Catches a failed write, also one thrown from the sink during the search; other exceptions go
    // on to the caller.
    try {
        if (tree) {
            views::ClassTree classTree;
            views::FillTree(tables.vt1, classTree);
            classTree.FullExpand();
            for (const std::string& line : exporting::TreeLines(classTree)) writer.Line(line);
            writer.Finish();
            return 0;
        }

        WriteSink sink(writer, table);
        // Characters outside code page 1250 match nothing.
        const std::string trimmed = cp1250::FromUtf8(search::TrimSearchText(text));
        search::SearchOptions options;
        options.ignoreDiacritics = ignoreDiacritics;
        const auto result = search::RunSearch(tables.vt1, tables.vt2, trimmed, sink, options);
        // Finishing first keeps the status message back until the results are written in full; a
        // failed write skips it and returns 1.
        writer.Finish();
        // A search that did not run leaves no message, and the status is 0 even so.
        if (result.ran) err << cp1250::ToUtf8(result.message) << '\n';
    } catch (const OutputError& e) {
        err << "taksor: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace taksor::app
