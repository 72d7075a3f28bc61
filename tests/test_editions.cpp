// Editions as data: the manifest, the built-in PKD editions with their
// notes, and the office's files read as published (.xls, .xlsx, CSV).
#include "cli/cli.h"
#include "cli/messages.h"
#include "data/builtin.h"
#include "data/convert.h"
#include "data/foldercache.h"
#include "data/manifest.h"
#include "data/sheets.h"
#include "export/printers.h"
#include "search/search.h"
#include "scratchfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace taksor::data {
namespace {

namespace fs = std::filesystem;
using taksor::testing::ReadBytes;
using taksor::testing::ScratchFolder;
using taksor::testing::WriteBytes;

const fs::path kFixtures = TAKSOR_FIXTURES_DIR;

// The command line run in this process: its output, error and status.
struct Outcome {
    int status;
    std::string out, err;
};
Outcome Taksor(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::RunCommandLine(args, out, err, cli::Language::English);
    return {status, out.str(), err.str()};
}

std::string ManifestFault(const std::string& text) {
    try {
        ParseManifest(text, "editions.ini", ManifestNames());
    } catch (const ManifestError& e) {
        return e.what();
    }
    try {
        AddEditions(text, "editions.ini");
    } catch (const ManifestError& e) {
        return e.what();
    }
    return "";
}

TEST(Manifest, FaultsAreNamedWithTheirLine) {
    const std::string good = "[x]\nname = X\ncode caption = 1\nkey caption = 0\npositions = p.tsv\nkey = k.tsv\n"
                             "key code column = a\nkey previous column = b\n";
    EXPECT_EQ(ManifestFault(good), "");
    EXPECT_EQ(ManifestFault("\xEF\xBB\xBF" + good), ""); // a byte order mark, as editors write it
    // Tabs stand as blanks do, around names and values.
    std::string tabbed = good;
    for (std::size_t at = 0; (at = tabbed.find(" = ", at)) != std::string::npos;) tabbed.replace(at, 3, "\t=\t");
    for (std::size_t at = 0; (at = tabbed.find("\nk", at)) != std::string::npos; at += 2) tabbed.insert(at + 1, "\t");
    EXPECT_EQ(ManifestFault(tabbed), "");
    EXPECT_NO_THROW(ParseManifest("[x]\nname = " + std::string(kManifestMaxValue, 'a') + "\n", "e.ini", ManifestNames()));
    const std::string longest(32, 'a');
    EXPECT_EQ(ManifestFault("[" + longest + good.substr(2)), "");
    const struct { std::string text, fault; } cases[] = {
        {"name = X\n", "editions.ini:1: a value before the first \"[id]\""},
        {"# note\n[X]\n", "editions.ini:2: the edition's id \"X\" must be 1 to 32 small letters, digits, \"_\" or \"-\""},
        {"[x\n", "editions.ini:1: a section's line must end with \"]\""},
        {"[" + std::string(33, 'a') + "]\n",
         "editions.ini:1: the edition's id \"" + std::string(33, 'a') + "\" must be 1 to 32 small letters, digits, \"_\" or \"-\""},
        {"[x]\nname\n", "editions.ini:2: expected \"[id]\", \"name = value\" or a \"#\" comment"},
        {"[x]\ncolour = red\n", "editions.ini:2: unknown name \"colour\""},
        {"[x]\nname = a\nname = b\n", "editions.ini:3: \"name\" given twice"},
        {"[x]\n[x]\n", "editions.ini:2: the edition \"x\" is described twice"},
        {"[x]\nname = a\x01\n", "editions.ini:2: byte 9: a control character"},
        {"[x]\nname = a\x7F\n", "editions.ini:2: byte 9: a control character"},
        {"[x]\nname = " + std::string(kManifestMaxValue + 1, 'a') + "\n",
         "editions.ini:2: the value holds more than " + std::to_string(kManifestMaxValue) + " bytes"},
        {"[x]\r\nname = X\r\n", "editions.ini:1: edition \"x\": \"code caption\" is missing"},
        {good + "year = 20\n", "editions.ini:1: edition \"x\": \"year\" must be four digits"},
        {good + "format = xml\n", "editions.ini:1: edition \"x\": \"format\" must be \"taksor\" or \"columns\""},
        {"[x]\nname = X\xC5\x81\ncode caption = 1\nkey caption = 0\npositions = p\nkey = k\nkey code column = a\n"
         "key previous column = b\n",
         "editions.ini:1: edition \"x\": \"X\xC5\x81\" is not ASCII"},
        {std::string(kManifestMaxSize + 1, '#'), "editions.ini:1: the file holds 262145 bytes, more than its 262144"},
    };
    for (const auto& c : cases) EXPECT_EQ(ManifestFault(c.text), c.fault) << c.text;
    EXPECT_EQ(ListItems(" a.tsv;; b.* ;"), (std::vector<std::string>{"a.tsv", "b.*"}));
}

TEST(Manifest, TheBuiltInEditionsAndTheirIds) {
    const auto known = KnownEditions();
    ASSERT_EQ(known.size(), 4u);
    const struct { const char* id; const char* fullId; const char* classification; int year; bool notes; } cases[] = {
        {"2008", "pkwiu2008", "PKWiU", 2008, false},
        {"2015", "pkwiu2015", "PKWiU", 2015, false},
        {"pkd2007", "pkd2007", "PKD", 2007, true},
        {"pkd2025", "pkd2025", "PKD", 2025, true},
    };
    for (std::size_t i = 0; i < known.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_STREQ(known[i].id, c.id);
        EXPECT_STREQ(known[i].fullId, c.fullId);
        EXPECT_STREQ(known[i].classification, c.classification);
        EXPECT_EQ(known[i].year, c.year);
        EXPECT_EQ(known[i].keyNoteField != nullptr, c.notes) << c.id;
        EXPECT_EQ(FindEdition(c.id), &known[i]);
        EXPECT_EQ(FindEdition(c.fullId), &known[i]);
        // Its own text describes it alone, as the window is handed it.
        const auto again = ParseManifest(known[i].manifestText, "again.ini", ManifestNames());
        ASSERT_EQ(again.size(), 1u) << c.id;
        EXPECT_EQ(again[0].id, c.fullId);
    }
    EXPECT_EQ(&DefaultEdition(), &known[0]);
    // The key's origin and the about panel's line, as they were.
    EXPECT_STREQ(FindEdition("2008")->keyNotice, "Klucz 2008 → 2004: Eurostat, tabela CPA 2008 – CPA 2002.");
    EXPECT_STREQ(FindEdition("2008")->keyCodeField, "n8");
}

TEST(Manifest, SymbolShapesGiveTheLevels) {
    const char* pkd = FindEdition("pkd2025")->shapes;
    const char* pkwiu = FindEdition("2008")->shapes;
    const struct { const char* shapes; const char* symbol; int level; } cases[] = {
        {pkd, "A", 1}, {pkd, "62", 2}, {pkd, "62.1", 3}, {pkd, "62.10", 4}, {pkd, "62.10.A", 5},
        {pkd, "62.10.1", 0}, {pkd, "a", 0}, {pkd, "", 0}, {pkwiu, "01.11.11.0", 6}, {pkwiu, "01.11.Z", 0},
        {pkwiu, "01", 1}, {"", "01", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SymbolShapeLevel(c.shapes, c.symbol), c.level) << c.shapes << " " << c.symbol;
    EXPECT_EQ(PairNote("", "01.11*"), "cz\xEA\x9c" "ciowo");
    EXPECT_EQ(PairNote("zakres", "01.11*"), "zakres");
    EXPECT_EQ(PairNote("", "01.11"), "");
}

// The report and the table of PKD 2025 for a PKD 2007 code: its new
// subclasses, each with the office's note at the end of the line.
TEST(PkdEditions, AnOldCodeListsItsNewSubclassesWithTheirNotes) {
    const Outcome report = Taksor({"--edition", "pkd2025", "--search", "62.01.Z"});
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.err, "Znaleziono 2 rekordy\n");
    EXPECT_EQ(report.out.substr(0, report.out.find("62.10.A")),
              "\n2025         2007             grupowanie | zakres\n----------------------------------------\n");
    EXPECT_NE(report.out.find("62.10.A      62.01.Z          Działalność w zakresie programowania gier komputerowych | "
                              "działalność w zakresie programowania gier komputerowych, taka jak:"),
              std::string::npos);
    EXPECT_NE(report.out.find("62.10.B      62.01.Z          Pozostała działalność w zakresie programowania | "
                              "pozostała działalność w zakresie programowania"),
              std::string::npos);
    const Outcome table = Taksor({"--edition", "pkd2025", "--search", "62.01.Z", "--table"});
    std::istringstream lines(table.out);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    }
    EXPECT_EQ(rows, 2);
    // The reverse: PKD 2007 lists the old code of a new one.
    const Outcome reverse = Taksor({"--edition", "pkd2007", "--search", "62.10.A", "--table"});
    EXPECT_EQ(reverse.out, "62.01.Z\t62.10.A\tDziałalność związana z oprogramowaniem\t"
                           "podklasa PKD 2025 jest w pełni objęta podklasą PKD 2007\n");
    // A description search, and a section found by its name.
    EXPECT_EQ(Taksor({"--edition", "pkd2025", "--search", "ROLNICTWO, LEŚNICTWO", "--table", "--exact"}).out,
              "A\tA\tROLNICTWO, LEŚNICTWO I RYBACTWO\t\n");
    // The short and the manifest's ids of PKWiU give the same.
    EXPECT_EQ(Taksor({"--edition", "pkwiu2015", "--search", "01.11"}).out,
              Taksor({"--edition", "2015", "--search", "01.11"}).out);
}

// The note is a column of the rows of an edition with notes: the key's
// pair's in block 1, the first pair of the code's in block 0; the printers
// end the report's line with " | note" (nothing for an empty note) and the
// table's with a TAB and the note. PKWiU keeps its three columns.
TEST(PkdEditions, TheNoteIsTheLastColumnOfAnEditionWithNotes) {
    struct Rows : search::SearchSink {
        std::vector<std::pair<int, std::size_t>> rows;
        void BeginBlock(int) override {}
        void AddRow(int block, std::size_t row) override { rows.emplace_back(block, row); }
    };
    const BuiltinEdition pkd("pkd2025");
    const search::FoundRows found(pkd);
    Rows old;
    search::RunSearch(pkd, "62.01.Z", old, {.exactOnly = true});
    ASSERT_EQ(old.rows.size(), 2u);
    for (const auto& [block, row] : old.rows) {
        const ResultRow r = found.RowAt(block, row);
        EXPECT_EQ(block, 1);
        EXPECT_EQ(r.columns, 4u);
        EXPECT_EQ(r[Column::Note], pkd.key.TextAt(pkd.key.FieldIndex(pkd.Info().keyNoteField), row));
        EXPECT_FALSE(r[Column::Note].empty());
        std::string line;
        exporting::FormatTableLine(line, r);
        EXPECT_EQ(line, std::string(r[Column::Code]) + "\t" + std::string(r[Column::PreviousCode]) + "\t" +
                            std::string(r[Column::Description]) + "\t" + std::string(r[Column::Note]));
        EXPECT_EQ(exporting::ReportLine(r).size(), exporting::ReportLineLength(r));
        EXPECT_TRUE(exporting::ReportLine(r).ends_with(" | " + std::string(r[Column::Note])));
    }
    // A position's row: the note of its code's first pair.
    Rows now;
    search::RunSearch(pkd, "62.10.A", now, {.exactOnly = true});
    ASSERT_FALSE(now.rows.empty());
    EXPECT_EQ(now.rows[0].first, 0);
    const ResultRow position = found.RowAt(0, now.rows[0].second, false);
    EXPECT_EQ(position[Column::PreviousCode], "62.01.Z"); // read for its note even without lookups
    EXPECT_FALSE(position[Column::Note].empty());
    // The printers' cases.
    ResultRow noted{{"62.10.A", "62.01.Z", "Opis", "zakres A"}, 4};
    ResultRow bare{{"62.10.A", "62.01.Z", "Opis", ""}, 4};
    const struct { const ResultRow& row; const char* report; const char* table; } cases[] = {
        {noted, "62.10.A      62.01.Z          Opis | zakres A", "62.10.A\t62.01.Z\tOpis\tzakres A"},
        {bare, "62.10.A      62.01.Z          Opis", "62.10.A\t62.01.Z\tOpis\t"},
    };
    for (const auto& c : cases) {
        std::string line;
        exporting::FormatTableLine(line, c.row);
        EXPECT_EQ(line, c.table);
        EXPECT_EQ(exporting::ReportLine(c.row), c.report);
        EXPECT_EQ(exporting::ReportLineLength(c.row), std::string_view(c.report).size());
    }
    EXPECT_EQ(exporting::ReportHeader(pkd.Info()), "2025         2007             grupowanie | zakres");
    // PKWiU 2015: three columns, no note, today's header.
    const BuiltinEdition pkwiu("2015");
    Rows p;
    search::RunSearch(pkwiu, "01.11.11", p, {.exactOnly = true});
    ASSERT_FALSE(p.rows.empty());
    for (const auto& [block, row] : p.rows) {
        const ResultRow r = search::FoundRows(pkwiu).RowAt(block, row);
        EXPECT_EQ(r.columns, 3u);
        EXPECT_TRUE(r[Column::Note].empty());
    }
    EXPECT_EQ(exporting::ReportHeader(pkwiu.Info()), "2015         2008             grupowanie");
}

std::vector<std::string> TableLines(const Table& t) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < t.RowCount(); ++r) {
        std::string line;
        for (int f = 0; f < static_cast<int>(t.Fields().size()); ++f)
            line += (t.Fields()[f].type == FieldType::Integer ? std::to_string(t.IntegerAt(f, r))
                                                                : std::string(t.TextAt(f, r))) + "\t";
        lines.push_back(line);
    }
    return lines;
}

// The office's files cut to a division, as .xlsx, .xls and CSV (UTF-8 and
// Windows-1250, semicolons and commas): the same tables from each, every
// position and pair one of the built-in editions'.
TEST(OfficeFiles, EachFormGivesTheSameTablesAsTheBuiltInData) {
    if (!fs::exists(kFixtures)) GTEST_SKIP() << "no fixtures at " << kFixtures.string();
    std::vector<std::string> forms = {"office-csv"};
    if (ReadsXlsx()) forms.push_back("office-xlsx");
    if (ReadsXls()) forms.push_back("office-xls");
    std::vector<std::vector<std::string>> first;
    for (const std::string& form : forms) {
        const auto editions = ConvertFolder(kFixtures / form);
        ASSERT_EQ(editions.size(), 2u) << form;
        std::vector<std::vector<std::string>> tables;
        for (const FolderEdition& e : editions) {
            Edition folder(e.Source());
            BuiltinEdition builtin(e.info->id);
            const auto all = TableLines(builtin.key);
            for (const std::string& pair : TableLines(folder.key))
                EXPECT_NE(std::find(all.begin(), all.end(), pair), all.end()) << form << ": " << pair;
            EXPECT_GT(folder.positions.RowCount(), 10u);
            tables.push_back(TableLines(folder.positions));
            tables.push_back(TableLines(folder.key));
        }
        if (first.empty()) first = tables;
        else EXPECT_EQ(tables, first) << form;
    }
    // In the window's search, as on the command line: the old code's new
    // subclasses with their notes, as the built-in edition gives them.
    for (const std::string& form : forms)
        EXPECT_EQ(Taksor({"--data", (kFixtures / form).string(), "--edition", "pkd2025", "--search", "62.01.Z"}).out,
                  Taksor({"--edition", "pkd2025", "--search", "62.01.Z"}).out)
            << form;
}

// The office's own workbooks, where the machine holds them: the built-in
// tables, byte for byte.
TEST(OfficeFiles, TheOfficesWorkbooksGiveTheBuiltInImages) {
    const char* dir = std::getenv("TAKSOR_OFFICE_PKD");
    const fs::path sources = dir && *dir ? fs::path(dir) : fs::path("/work/shared/data/sources/pkd");
    if (!ReadsXls() || !fs::exists(sources / "KluczePKD_2007_2025.xls")) GTEST_SKIP() << "no office workbooks";
    ScratchFolder folder("taksor-office-");
    for (const char* name : {"StrukturaPKD2025.xls", "KluczePKD_2007_2025.xls", "KluczePKD_2025_2007.xls"})
        fs::copy_file(sources / name, folder.dir / name);
    const auto editions = ConvertFolder(folder.dir);
    ASSERT_EQ(editions.size(), 2u);
    for (const FolderEdition& e : editions) {
        const EditionSource builtin = BuiltinSource(e.info->id);
        EXPECT_TRUE(std::equal(e.images.positions.begin(), e.images.positions.end(), builtin.images.positions.begin(),
                               builtin.images.positions.end()))
            << e.info->id;
        EXPECT_TRUE(std::equal(e.images.key.begin(), e.images.key.end(), builtin.images.key.begin(),
                               builtin.images.key.end()))
            << e.info->id;
    }
}

std::string FolderFault(const fs::path& folder) {
    try {
        ConvertFolder(folder);
    } catch (const SourceError& e) {
        return e.what();
    }
    return "";
}

// A damaged or unexpected file is named with its sheet and row, and the
// folder is not used.
TEST(OfficeFiles, FaultsNameTheFileTheSheetAndTheRow) {
    if (!fs::exists(kFixtures)) GTEST_SKIP() << "no fixtures";
    ScratchFolder scratch("taksor-faults-");
    const std::string csv = ReadBytes(kFixtures / "office-csv" / "KluczePKD_2007_2025.csv");
    const std::string other = ReadBytes(kFixtures / "office-csv" / "KluczePKD_2025_2007.csv");
    auto folderWith = [&](const std::string& name, const std::string& bytes, const std::string& otherName) {
        const fs::path d = scratch.dir / std::to_string(std::hash<std::string>()(name + bytes));
        fs::create_directories(d);
        WriteBytes(d / name, bytes);
        WriteBytes(d / otherName, other);
        return d;
    };
    const std::string shown = ShownPath(scratch.dir);
    // A symbol of no shape on the sixth line.
    std::string badSymbol = csv;
    const std::size_t at = badSymbol.find("62.01.Z");
    ASSERT_NE(at, std::string::npos);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(badSymbol.begin(), badSymbol.begin() + at, '\n'));
    badSymbol.replace(at, 7, "62.01.ZZ");
    std::string fault = FolderFault(folderWith("KluczePKD_2007_2025.csv", badSymbol, "KluczePKD_2025_2007.csv"));
    EXPECT_NE(fault.find("KluczePKD_2007_2025.csv:" + std::to_string(line) + ": the symbol \"62.01.ZZ\" has none of "
                         "the shapes A dd dd.d dd.dd dd.dd.A"),
              std::string::npos)
        << fault;
    // Headings that are not there.
    fault = FolderFault(folderWith("KluczePKD_2007_2025.csv", "a;b\n1;2\n", "KluczePKD_2025_2007.csv"));
    EXPECT_NE(fault.find("KluczePKD_2007_2025.csv: no sheet has the headings of the positions"), std::string::npos)
        << fault;
    // An unclosed quote.
    fault = FolderFault(folderWith("KluczePKD_2007_2025.csv", csv + "\"x;y\n", "KluczePKD_2025_2007.csv"));
    EXPECT_NE(fault.find("a quote that is never closed"), std::string::npos) << fault;
    if (ReadsXlsx()) {
        // A cut workbook, and one whose sheet names a level the symbol does not have.
        const std::string xlsx = ReadBytes(kFixtures / "office-xlsx" / "KluczePKD_2007_2025.xlsx");
        fault = FolderFault(folderWith("KluczePKD_2007_2025.xlsx", xlsx.substr(0, xlsx.size() / 2),
                                       "KluczePKD_2025_2007.csv"));
        EXPECT_NE(fault.find("KluczePKD_2007_2025.xlsx"), std::string::npos) << fault;
    }
    if (ReadsXls()) {
        // A directory entry whose name's length is larger than its field,
        // which FreeXL would read past.
        fault = FolderFault(folderWith("KluczePKD_2007_2025.xls",
                                       ReadBytes(kFixtures / "damaged" / "long-directory-name.xls"),
                                       "KluczePKD_2025_2007.csv"));
        EXPECT_NE(fault.find("KluczePKD_2007_2025.xls: a damaged Excel 97-2003 workbook (a name in its directory is "
                             "longer than its field)"),
                  std::string::npos)
            << fault;
        // Workbooks FreeXL as Debian ships it mishandled (tools/workbook-patches):
        // each is named as a damaged workbook, with no crash, read past a
        // buffer, leak or unbounded allocation (the sanitizers' run tells).
        for (const char* damaged : {
                 "shared-text-skip.xls",     // a shared text's extra bytes run on past the table: a stray pointer
                 "label-outside-sheet.xls",  // a text cell outside the sheet's dimension: its text was lost
                 "mini-stream-overrun.xls",  // a workbook in the mini stream larger than the mini stream
                 "mini-stream-too-long.xls", // a mini stream said to be 2 GB long in a 14 KB file
                 "difat-loop.xls",           // a chain of FAT sectors that loops: memory without end
                 "huge-dimension.xls",       // a 14 KB file whose sheet says it has 65536 x 100 cells
             }) {
            fault = FolderFault(folderWith("KluczePKD_2007_2025.xls", ReadBytes(kFixtures / "damaged" / damaged),
                                           "KluczePKD_2025_2007.csv"));
            EXPECT_NE(fault.find("KluczePKD_2007_2025.xls: a damaged Excel 97-2003 workbook ("), std::string::npos)
                << damaged << ": " << fault;
        }
        const std::string xls = ReadBytes(kFixtures / "office-xls" / "KluczePKD_2007_2025.xls");
        fault = FolderFault(folderWith("KluczePKD_2007_2025.xls", xls.substr(0, 4096), "KluczePKD_2025_2007.csv"));
        EXPECT_NE(fault.find("KluczePKD_2007_2025.xls"), std::string::npos) << fault;
    }
}

// An .xls workbook protected by a password (here a record of its globals
// made a password's) is refused as such, and one whose directory gives a
// name one byte longer than its field before FreeXL reads it.
TEST(OfficeFiles, ProtectedOrOverlongNamedXlsWorkbooksAreRefused) {
    if (!ReadsXls() || !fs::exists(kFixtures)) GTEST_SKIP() << "no .xls reader";
    ScratchFolder scratch("taksor-xls-");
    const std::string xls = ReadBytes(kFixtures / "office-xls" / "KluczePKD_2007_2025.xls");
    auto fault = [&](const std::string& bytes) {
        const fs::path path = scratch.dir / "k.xls";
        WriteBytes(path, bytes);
        try {
            ReadWorkbook(path, bytes, "k.xls");
        } catch (const SourceError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    ASSERT_EQ(fault(xls), "read");
    std::string protectedXls = xls;
    const std::size_t dateMode = protectedXls.find(std::string("\x22\x00\x02\x00", 4)); // DATEMODE, 2 bytes
    ASSERT_NE(dateMode, std::string::npos);
    protectedXls[dateMode] = '\x2F'; // FILEPASS
    EXPECT_EQ(fault(protectedXls), "k.xls: the workbook is protected by a password");
    // The first directory entry's name length (the header gives the sector
    // size and the directory's first sector).
    std::string longName = xls;
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(longName[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(longName[at + 1])) << 8;
    };
    const std::size_t sectorSize = std::size_t(1) << u16(30);
    const std::size_t nameLength = (u16(48) + 1) * sectorSize + 64;
    ASSERT_LT(nameLength + 1, longName.size());
    longName[nameLength] = 65;
    longName[nameLength + 1] = 0;
    EXPECT_EQ(fault(longName),
              "k.xls: a damaged Excel 97-2003 workbook (a name in its directory is longer than its field)");
}

// A sheet's row in a workbook is named with the sheet.
TEST(OfficeFiles, AWorkbooksRowIsNamedWithItsSheet) {
    if (!ReadsXlsx() || !fs::exists(kFixtures)) GTEST_SKIP() << "no .xlsx reader";
    const Workbook book = ReadWorkbook(kFixtures / "office-xlsx" / "KluczePKD_2007_2025.xlsx",
                                       ReadBytes(kFixtures / "office-xlsx" / "KluczePKD_2007_2025.xlsx"), "k.xlsx");
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].name, "2007-2025");
    EXPECT_EQ(book.sheets[0].rows[2][0], "LP");
    EXPECT_EQ(book.sheets[0].rows[3][1], "1"); // a number as it reads
    EXPECT_EQ(book.Where(book.sheets[0], 17), "k.xlsx, sheet \"2007-2025\", row 17");
}

// A cell given a text twice keeps the second; the first is freed, not lost
// (the sanitizers' run tells).
TEST(OfficeFiles, ACellWrittenTwiceKeepsItsSecondText) {
    if (!ReadsXls() || !fs::exists(kFixtures)) GTEST_SKIP() << "no .xls reader";
    const fs::path path = kFixtures / "damaged" / "label-twice.xls";
    const Workbook book = ReadWorkbook(path, ReadBytes(path), "k.xls");
    ASSERT_EQ(book.sheets.size(), 1u);
    ASSERT_FALSE(book.sheets[0].rows.empty());
    ASSERT_GE(book.sheets[0].rows[0].size(), 3u);
    EXPECT_EQ(book.sheets[0].rows[0][2], "b");
}

// A file named with ".*" is the first of its forms the folder holds, in
// the order .xls, .xlsx, .csv, .tsv, .txt.
TEST(OfficeFiles, TheFirstFormTheFolderHoldsIsRead) {
    ScratchFolder scratch("taksor-forms-");
    const struct { std::vector<const char*> held; const char* read; } cases[] = {
        {{"xlsx", "xls", "csv"}, "xls"}, {{"csv", "xlsx"}, "xlsx"}, {{"txt", "csv", "tsv"}, "csv"}, {{"txt", "tsv"}, "tsv"},
        {{"txt"}, "txt"},
    };
    for (const auto& c : cases) {
        fs::remove_all(scratch.dir);
        fs::create_directories(scratch.dir);
        for (const char* ext : c.held) WriteBytes(scratch.dir / (std::string("KluczePKD_2025_2007.") + ext), "");
        std::string read = "none";
        for (const EditionFiles& f : FolderEditionFiles(scratch.dir))
            if (std::string_view(f.info->fullId) == "pkd2025") read = f.positions.filename().string();
        EXPECT_EQ(read, std::string("KluczePKD_2025_2007.") + c.read) << c.held.size();
    }
}

// Cells of an .xlsx sheet stand in the columns their references name (past
// Z too), or one after another where they name none; a shared text is its
// runs without their phonetic reading; numbers read as the sheet shows
// them. Cells that go backwards in a row are a damaged sheet.
TEST(OfficeFiles, XlsxCellsStandInTheirColumns) {
    if (!ReadsXlsx() || !fs::exists(kFixtures)) GTEST_SKIP() << "no .xlsx reader";
    const fs::path path = kFixtures / "xlsx-cells" / "cells.xlsx";
    const Workbook book = ReadWorkbook(path, ReadBytes(path), "c.xlsx");
    ASSERT_EQ(book.sheets.size(), 1u);
    const Sheet& sheet = book.sheets[0];
    ASSERT_EQ(sheet.rows.size(), 2u);
    std::vector<std::string> first(28);
    first[0] = "Pszenica", first[25] = "z", first[26] = "aa", first[27] = "25";
    EXPECT_EQ(sheet.rows[0], first);
    EXPECT_EQ(sheet.rows[1], (std::vector<std::string>{"a", "7"}));
    EXPECT_EQ(sheet.numbers, (std::vector<std::size_t>{1, 3}));
    for (const auto& [name, fault] : {std::pair<std::string, std::string>{"cell-out-of-place", "row 1: a cell out of place"},
                                      {"row-twice", "row numbers out of order"}}) {
        const fs::path damaged = kFixtures / "damaged" / (name + ".xlsx");
        try {
            ReadWorkbook(damaged, ReadBytes(damaged), "d.xlsx");
            ADD_FAILURE() << name << " read";
        } catch (const SourceError& e) {
            EXPECT_EQ(std::string(e.what()), "d.xlsx, sheet \"s\": " + fault);
        }
    }
}

TEST(Delimited, EncodingsSeparatorsAndQuotes) {
    const struct { std::string bytes; std::vector<std::vector<std::string>> rows; } cases[] = {
        {"a\tb\n1\t2\n", {{"a", "b"}, {"1", "2"}}},
        {"a;b,c\r\n1;2,3\r\n", {{"a", "b,c"}, {"1", "2,3"}}},
        {"a,b\n\"x, \"\"y\"\"\",\"line\nbreak\"\n", {{"a", "b"}, {"x, \"y\"", "line break"}}},
        {"\xEF\xBB\xBFz\xC5\xBC\n", {{"zż"}}},
        {"z\xBF\n", {{"zż"}}}, // Windows-1250
        {"a\n\nb", {{"a"}, {"b"}}},
        {"a\n\"x\r\ny\tz\"\n", {{"a"}, {"x y z"}}}, // a CR LF in a cell is one blank, as a line break is
        {"\xC1\xBF\n", {{"\xC3\x81\xC5\xBC"}}},     // an overlong UTF-8 form is Windows-1250 ("Áż")
    };
    for (const auto& c : cases) {
        const Workbook book = ReadDelimited(c.bytes, "f.csv");
        ASSERT_EQ(book.sheets.size(), 1u);
        EXPECT_EQ(book.sheets[0].rows, c.rows) << c.bytes;
    }
    EXPECT_EQ(ReadDelimited("a\n\nb", "f.csv").sheets[0].numbers, (std::vector<std::size_t>{1, 3}));
    // A row is numbered by the line it starts on, after cells that run over lines.
    EXPECT_EQ(ReadDelimited("a\n\"x\ny\"\nb\n", "f.csv").sheets[0].numbers, (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_THROW(ReadDelimited(std::string("a\0b", 3), "f.csv"), SourceError);
    EXPECT_THROW(ReadDelimited("\xFF\xFE" "a", "f.csv"), SourceError);
}

// Headings are found as a reader of the sheet sees them: in any case, "_"
// as a blank, runs of blanks as one, below notes; cells lose the blanks and
// no-break spaces at their ends; positions may repeat with their name, and
// may stand spread over a column per level with their sections. Each form
// gives the images of the plain one.
TEST(OfficeFiles, HeadingsAndCellsAreReadAsTheSheetShowsThem) {
    const EditionInfo& pkd = *FindEdition("pkd2025");
    const Workbook key = ReadDelimited("Symbol PKD 2025;Symbol PKD 2007;Zakres\nJ;J;\n62;62;\n62.1;62.0;\n", "k.csv");
    const std::string plain = "Poziom;Symbol PKD 2025;Nazwa grupowania PKD 2025\n1;J;INFORMACJA\n2;62;Programowanie\n"
                              "3;62.1;Programowanie g\n";
    const Images expected = ConvertWorkbooks(ReadDelimited(plain, "p.csv"), key, pkd);
    const std::string forms[] = {
        "poziom ;symbol_PKD__2025;  Nazwa_grupowania PKD 2025\n1;J;INFORMACJA\n2;62;Programowanie\n"
        "3;62.1;Programowanie g\n",
        "Poziom;Symbol PKD 2025;Nazwa grupowania PKD 2025\n1;J;INFORMACJA\xC2\xA0\n2;62;\xC2\xA0 Programowanie\n"
        "3;62.1;Programowanie g \xC2\xA0\n",
        ";note\n;\n;note\n;\n;note\n" + plain,
        "Poziom;Symbol PKD 2025;Nazwa grupowania PKD 2025\n1;J;INFORMACJA\n2;62;Programowanie\n2;62;Programowanie\n"
        "3;62.1;Programowanie g\n",
        "Dzia\xC5\x82;Grupa;Klasa;Podklasa;Nazwa grupowania\nSEKCJA J;INFORMACJA;;;\n62;;;;Programowanie\n"
        ";62.1;;;Programowanie g\n",
    };
    for (const std::string& form : forms) {
        const Images images = ConvertWorkbooks(ReadDelimited(form, "p.csv"), key, pkd);
        EXPECT_EQ(images.positions, expected.positions) << form;
        EXPECT_EQ(images.key, expected.key) << form;
    }
    auto fault = [&](const std::string& positions) {
        try {
            ConvertWorkbooks(ReadDelimited(positions, "p.csv"), key, pkd);
        } catch (const SourceError& e) {
            return std::string(e.what());
        }
        return std::string("converted");
    };
    EXPECT_EQ(fault(plain + "3;62.1;Inne\n"), "p.csv:5: the symbol \"62.1\" stands again with another name");
    EXPECT_EQ(fault("Poziom;Symbol PKD 2025;Nazwa grupowania PKD 2025\n1;J;INFORMACJA\n3;62;Programowanie\n"),
              "p.csv:3: the symbol \"62\" is of level 2, not \"3\"");
    EXPECT_EQ(fault("Poziom;Symbol PKD 2025;Nazwa grupowania PKD 2025\n1;" + std::string(33, 'J') + ";X\n"),
              "p.csv:2: the symbol holds 33 characters, more than its 32");
}

// A further PKWiU edition in the office's form, with its editions.ini: a
// third edition, on the command line and through the cache.
TEST(FolderEditions, AFolderAddsAnEditionOfItsOwn) {
    if (!ReadsXlsx() || !fs::exists(kFixtures)) GTEST_SKIP() << "no .xlsx reader";
    ScratchFolder scratch("taksor-added-");
    CacheUse use;
    auto editions = LoadFolder(kFixtures / "pkwiu-office", scratch.dir, &use);
    ASSERT_EQ(editions.size(), 1u);
    EXPECT_STREQ(editions[0].info->fullId, "pkwiu2099");
    EXPECT_STREQ(editions[0].info->name, "PKWiU 2099");
    EXPECT_EQ(FindEdition("pkwiu2099"), editions[0].info);
    EXPECT_EQ(use, (CacheUse{0, 1, 1}));
    editions = LoadFolder(kFixtures / "pkwiu-office", scratch.dir, &use);
    EXPECT_EQ(use, (CacheUse{1, 0, 0}));
    const Outcome r = Taksor({"--data", (kFixtures / "pkwiu-office").string(), "--edition", "pkwiu2099", "--search",
                          "01.11.11", "--table"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The positions; the row the key would list again with the same texts
    // is left out.
    EXPECT_EQ(r.out, "01.11.11\t\tPszenica durum\t\n01.11.11.0\t01.11.11.0\tPszenica durum\t\n");
    // Its key leads to PKWiU 2008, whose key leads on to PKWiU 2004: a 2004
    // code finds its position through both.
    EXPECT_EQ(Taksor({"--data", (kFixtures / "pkwiu-office").string(), "--edition", "pkwiu2099", "--search",
                      "01.11.13", "--table"})
                  .out,
              "01.11.20.0\t01.11.20.0\tKukurydza (z wyłączeniem kukurydzy cukrowej i pastewnej)"
              "\tprzez PKWiU 2008 01.11.20.0, częściowo\n");
    // The built-in editions stay beside one the folder adds.
    EXPECT_EQ(Taksor({"--data", (kFixtures / "pkwiu-office").string(), "--edition", "2015", "--search", "01.11.11"}).out,
              Taksor({"--edition", "2015", "--search", "01.11.11"}).out);
    EXPECT_TRUE(OnlyAddedEditions(editions));
    const Outcome unknown = Taksor({"--data", (kFixtures / "pkwiu-office").string(), "--edition", "pkwiu2098", "--tree"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "taksor: no edition \"pkwiu2098\"; the editions are pkwiu2008, pkwiu2015, pkd2007, "
                           "pkd2025, pkwiu2099\n");
}


// A folder's edition keyed to PKWiU 2015: the keys chain on through PKWiU
// 2015 and PKWiU 2008, a step a block; a code of PKWiU 2004 finds the
// position two keys away.
TEST(FolderEditions, KeysChainAsFarAsTheEditionsGo) {
    ScratchFolder scratch("taksor-chain-");
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(scratch.dir / name, std::ios::binary) << text;
    };
    write("editions.ini", "[pkwiu2097]\nclassification = PKWiU\nname = PKWiU 2097\nyear = 2097\nkey to = pkwiu2015\n"
                          "key to name = PKWiU 2015\ncode caption = 2097\nkey caption = 2015\npositions = P.tsv\n"
                          "symbol column = Symbol\nname column = Nazwa\nkey = K.tsv\nkey code column = Symbol PKWiU 2097\n"
                          "key previous column = Symbol PKWiU 2015\nkey origin = klucz testowy\n");
    write("P.tsv", "Symbol\tNazwa\n01\tROLNICTWO\n01.1\tUPRAWY\n01.11\tZbo\xC5\xBC" "a\n01.11.2\tKUKURYDZA\n"
                   "01.11.21\tKukurydza\n01.11.21.0\tKukurydza ziarnista\n01.16\tW\xC5\x81" "OKNA\n01.16.1\tW\xC5\x81" "OKNA\n"
                   "01.16.11\tBawe\xC5\x82na\n01.16.11.0\tBawe\xC5\x82na\n");
    write("K.tsv", "Symbol PKWiU 2097\tSymbol PKWiU 2015\n01.11.21.0\t01.11.20.0\n01.16.11.0\t01.16.11.0\n");
    const auto search = [&](const char* text) {
        return Taksor({"--data", scratch.dir.string(), "--edition", "pkwiu2097", "--search", text});
    };
    // A code of PKWiU 2004: through PKWiU 2008 and PKWiU 2015.
    const Outcome far = search("01.11.13");
    EXPECT_EQ(far.status, 0) << far.err;
    EXPECT_EQ(far.out, "\n"
                       "znalezione przez kod PKWiU 2004 \xE2\x80\x9E" "01.11.13\xE2\x80\x9D (przez PKWiU 2008, PKWiU 2015): 1\n"
                       "----------------------------------------\n"
                       "01.11.21.0   01.11.20.0       Kukurydza ziarnista | przez PKWiU 2008 01.11.20.0, PKWiU 2015 "
                       "01.11.20.0, cz\xC4\x99\xC5\x9B" "ciowo\n");
    EXPECT_EQ(far.err, "Znaleziono 1 rekord\n");
    // A code of PKWiU 2008 that PKWiU 2015 renumbered: one step, under
    // its own caption.
    const Outcome near = search("01.11.84");
    EXPECT_EQ(near.out, "\n"
                        "znalezione przez kod PKWiU 2008 \xE2\x80\x9E" "01.11.84\xE2\x80\x9D (przez PKWiU 2015): 1\n"
                        "----------------------------------------\n"
                        "01.16.11.0   01.16.11.0       Bawe\xC5\x82na | przez PKWiU 2015 01.16.11.0, cz\xC4\x99\xC5\x9B" "ciowo\n");
    // A code of PKWiU 2015 is the key's own: its pair shows once.
    const Outcome own = search("01.11.20");
    EXPECT_EQ(own.err, "Znaleziono 1 rekord\n");
}

} // namespace
} // namespace taksor::data
