#include "cli.h"

#include "common/cp1250.h"
#include "data/builtin.h"
#include "export/exporttext.h"
#include "search/search.h"
#include "views/classtree.h"

namespace taksor::app {
namespace {

const char* const kUsage =
    "Usage: taksor [--search TEXT [--table] | --tree | --help]\n"
    "\n"
    "Without options Taksor opens its window.\n"
    "\n"
    "  --search TEXT  search the built-in PKWiU 2008 classification as the window does and\n"
    "                 write the text report to standard output; the status message\n"
    "                 (\"Znaleziono 3 rekordy\") goes to standard error. A TEXT that begins\n"
    "                 with a digit is a code prefix (it is also looked for among the 2004\n"
    "                 codes); any other TEXT is a fragment of a description, in any case.\n"
    "                 \"*\" and \"%\" stand for any run of characters, \"_\" for one character.\n"
    "  --table        with --search: write the result rows as TAB-separated lines\n"
    "                 (2008 code, 2004 code, description) instead of the report\n"
    "  --tree         write the whole classification tree, one position a line,\n"
    "                 indented by two blanks per level\n"
    "  --help         show this text\n"
    "\n"
    "Output is UTF-8 with one LF after each line. Exit status: 0 on success,\n"
    "2 for a wrong command line.\n";

// Collects the search's output: report lines, and result rows as a store
// so that the table's text comes from the same code as the window's export.
class Collect : public search::SearchSink {
public:
    std::vector<std::string> report;
    views::ResultRows rows;
    void AddReportLine(const std::string& line) override { report.push_back(line); }
    void AddResultRow(const std::string& a, const std::string& b, const std::string& c) override {
        const views::Node n = rows.AddChild(views::kNoNode);
        rows.InitNode(n);
        rows.Data(n) = {a, b, c};
    }
};

void WriteLines(std::ostream& out, const std::vector<std::string>& lines) {
    out << cp1250::ToUtf8(exporting::JoinLines(lines, "\n"));
}

int UsageError(std::ostream& err, const std::string& what) {
    err << "taksor: " << what << "\n\n" << kUsage;
    return 2;
}

} // namespace

bool WantsCommandLine(int argc, char**) { return argc > 1; }

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool search = false, table = false, tree = false, help = false;
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--search") {
            if (search) return UsageError(err, "--search given twice");
            if (i + 1 >= args.size()) return UsageError(err, "--search needs a TEXT");
            search = true;
            text = args[++i];
        } else if (a == "--table") {
            table = true;
        } else if (a == "--tree") {
            tree = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else {
            return UsageError(err, "unknown option \"" + a + "\"");
        }
    }
    if (help) {
        out << kUsage;
        return 0;
    }
    if (search == tree) return UsageError(err, "give either --search TEXT or --tree");
    if (table && !search) return UsageError(err, "--table goes with --search");

    data::BuiltinTables tables;
    tables.vt1.Open();
    tables.vt2.Open();

    if (tree) {
        views::ClassTree classTree;
        views::FillTree(tables.vt1, classTree);
        classTree.FullExpand();
        WriteLines(out, exporting::TreeLines(classTree));
        return 0;
    }

    Collect sink;
    // Characters outside code page 1250 match nothing.
    const std::string trimmed = cp1250::FromUtf8(search::TrimSearchText(text));
    const auto result = search::RunSearch(tables.vt1, tables.vt2, trimmed, sink);
    if (result.ran) {
        WriteLines(out, table ? exporting::TableLines(sink.rows) : sink.report);
        err << cp1250::ToUtf8(result.message) << '\n';
    }
    return 0;
}

} // namespace taksor::app
