// The data converter (the build's and the program's --data): good sources
// convert, bad ones name file and line.
#include "data/convert.h"

#include "data/builtin.h"
#include "data/table.h"

#include "tablerows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using taksor::data::ConvertFolder;
using taksor::data::ConvertSources;
using taksor::data::SourceError;

namespace {

const std::string kVt1 = "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tZboża\n01.11.1\tPszenica\n02\tLASY\n";
// Three lines, so an appended pair is b.tsv:4. The 2008 code must be a symbol of kVt1, or the pair
// is refused for that instead of the fault under test.
const std::string kVt2 = "n8\tn4\n01.11.1\t01.11.11*\n01.11.1\t01.11.12\n";

// The file names are labels for the messages; nothing is read from disk. Only SourceError is
// turned into text, so an exception of another type escapes and fails the test that called.
std::string ErrorOf(const std::string& vt1, const std::string& vt2) {
    try {
        ConvertSources(vt1, "a.tsv", vt2, "b.tsv");
    } catch (const SourceError& e) {
        return e.what();
    }
    // No expected message begins with this text, so a bad source that converts after all fails the
    // comparison and shows up as "no error".
    return "no error";
}

} // namespace

TEST(Converter, GoodSourcesGiveLoadableImages) {
    // The extra line end leaves a blank last line, which must not count: the table still has five
    // rows.
    const auto images = ConvertSources(kVt1 + "\n", "a.tsv", kVt2, "b.tsv");
    taksor::data::Table t("vt1", taksor::data::PositionFields());
    t.LoadFromImage(images.positions);
    EXPECT_EQ(t.RowCount(), 5u);
    // The parent is a row number counted from 1: 01.11.1 hangs under 01.11, the third row. A
    // top-level symbol such as 02 has 0.
    EXPECT_EQ(t.Lookup("symbol", "01.11.1", "parent"), "3");
    EXPECT_EQ(t.Lookup("symbol", "02", "parent"), "0");
    // The image holds code page 1250, where Ż is the single byte AF. The literal is split because
    // the A after it would otherwise be read as another hex digit.
    EXPECT_EQ(t.Lookup("symbol", "01.1", "desc"), "ZBO\xAF" "A");
}

TEST(Converter, BadSourcesNameFileAndLine) {
    // Each case breaks one thing in otherwise good sources. For example, 02.11 looks for the
    // parent 02.1, which kVt1 lacks, while 01.2 would have its parent but comes after 02.
    const std::pair<std::string, std::string> cases[] = {
        {ErrorOf(kVt1 + "03\tЖ\n", kVt2), "a.tsv:7: column 2"},
        {ErrorOf(kVt1 + "03\tx\ty\n", kVt2), "a.tsv:7: expected 2 tab-separated columns, found 3"},
        {ErrorOf(kVt1 + "03\n", kVt2), "a.tsv:7: expected 2"},
        {ErrorOf(kVt1 + "02\tx\n", kVt2), "a.tsv:7: duplicate symbol \"02\""},
        {ErrorOf(kVt1 + "01.2\tx\n", kVt2), "a.tsv:7: symbol \"01.2\" is out of order"},
        {ErrorOf(kVt1 + "02.11\tx\n", kVt2), "a.tsv:7: the parent \"02.1\" of symbol \"02.11\" is missing"},
        {ErrorOf(kVt1 + "02.1x\tx\n", kVt2), "a.tsv:7: the symbol \"02.1x\" has no known shape"},
        {ErrorOf(kVt1 + "03\t" + std::string(8193, 'a') + "\n", kVt2), "a.tsv:7: the description holds 8193"},
        {ErrorOf("code\tdesc\n", kVt2), "a.tsv:1: the header"},
        {ErrorOf(kVt1, kVt2 + "01.11.1\t" + std::string(17, '1') + "\n"), "b.tsv:4: the 2004 code holds 17"},
        {ErrorOf(kVt1, kVt2 + "01.11.1\t01.11.11\n"), "b.tsv:4: pair \"01.11.1\", \"01.11.11\" is out of order"},
        {ErrorOf(kVt1, kVt2 + "01.11.1\t01.11.12\n"), "b.tsv:4: duplicate pair"},
        {ErrorOf(kVt1, kVt2 + "09.1\t01\n"), "b.tsv:4: the 2008 code \"09.1\" is not a symbol"},
    };
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the expected texts may leave out the end of a message.
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(message.rfind(expected, 0), 0u) << "got: " << message << "\nexpected to start with: " << expected;
}

TEST(Converter, RowsWithBothCodesEmptyMayStandAnywhereAndKeepTheirPlace) {
    const std::string vt2 = "n8\tn4\n\t\n01.11.1\t01.11.11*\n\t\n01.11.1\t01.11.12\n02\t02.1\n\t\n";
    const auto images = ConvertSources(kVt1, "a.tsv", vt2, "b.tsv");
    // The key table needs the fields of the edition it belongs to, here the default one, before
    // its image can be loaded.
    taksor::data::Table t("vt2", taksor::data::KeyFields(taksor::data::DefaultEdition()));
    t.LoadFromImage(images.key);
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < t.RowCount(); ++r)
        rows.push_back(taksor::testing::Text(t, r, "n8") + "|" + taksor::testing::Text(t, r, "n4"));
    // The empty rows stay first, third and last as in the source: they are neither dropped nor
    // sorted together.
    EXPECT_EQ(rows, (std::vector<std::string>{"|", "01.11.1|01.11.11*", "|", "01.11.1|01.11.12", "02|02.1", "|"}));

    // The other rows must still be in order around them.
    EXPECT_EQ(ErrorOf(kVt1, "n8\tn4\n01.11.1\t01.11.12\n\t\n01.11.1\t01.11.11*\n"),
              "b.tsv:4: pair \"01.11.1\", \"01.11.11*\" is out of order");
    // A row with only its 2004 code empty is an ordinary row (one with only
    // its 2008 code empty is refused, see below).
    EXPECT_EQ(ErrorOf(kVt1, "n8\tn4\n01.11.1\t01.11.12\n01.11.1\t\n"),
              "b.tsv:3: pair \"01.11.1\", \"\" is out of order");
}

TEST(Converter, RefusesWhatTheTablesMustNotHold) {
    // Byte numbers count from 1 within the column, so the escape after "ab" is byte 3. Sources
    // containing zero bytes are built with an explicit length, as a plain literal would end at the
    // first zero. The substr(6) drops the header "n8", tab, "n4", line end from kVt2, leaving its
    // rows.
    const std::pair<std::string, std::string> cases[] = {
        {ErrorOf(kVt1 + "03\t\n", kVt2), "a.tsv:7: the description of symbol \"03\" is empty"},
        {ErrorOf(kVt1 + "03\tab\x1b[31mc\n", kVt2), "a.tsv:7: column 2, byte 3: a control character (hex 1B)"},
        {ErrorOf(kVt1 + "03\t\x07x\n", kVt2), "a.tsv:7: column 2, byte 1: a control character (hex 07)"},
        {ErrorOf(kVt1 + "03\tx\x7f\n", kVt2), "a.tsv:7: column 2, byte 2: a control character (hex 7F)"},
        {ErrorOf(kVt1 + "03\tx\ry\n", kVt2), "a.tsv:7: column 2, byte 2: a control character (hex 0D)"},
        {ErrorOf(kVt1, kVt2 + "01.11.1\t01.11.13\x1b\n"), "b.tsv:4: column 2, byte 9: a control character (hex 1B)"},
        {ErrorOf("symbol\tdesc\n", kVt2), "a.tsv:1: the file has a header but no rows"},
        {ErrorOf("symbol\tdesc\r\n\r\n", kVt2), "a.tsv:1: the file has a header but no rows"},
        {ErrorOf(kVt1, "n8\tn4\n"), "b.tsv:1: the file has a header but no rows"},
        {ErrorOf(kVt1, "n8\tn4\n\t01.11.11*\n" + kVt2.substr(6)), "b.tsv:2: the 2004 code \"01.11.11*\" has no 2008 code"},
        {ErrorOf("", kVt2), "a.tsv:1: the file is empty"},
        {ErrorOf("\xEF\xBB\xBF" + kVt1, kVt2), "a.tsv:1: the file begins with a UTF-8 byte order mark"},
        {ErrorOf(std::string("\xFF\xFEs\0y\0", 6), kVt2), "a.tsv:1: the file is in UTF-16"},
        {ErrorOf(std::string("\xFE\xFF\0s\0y", 6), kVt2), "a.tsv:1: the file is in UTF-16"},
        {ErrorOf(std::string("s\0y\0m\0", 6), kVt2), "a.tsv:1: a byte 0 (is the file UTF-16?"},
        {ErrorOf("symbol\tdesc\r01\tA\r02\tB\r", kVt2), "a.tsv:1: the lines end with CR only"},
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(message.rfind(expected, 0), 0u) << "got: " << message << "\nexpected to start with: " << expected;
}

TEST(Converter, FolderFaultsNameTheFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("taksor_convert_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A failed ASSERT below leaves the test before the removal at its end, so a folder left under
    // the same name is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The counterpart of ErrorOf for folders: the message of a SourceError, or "no error".
    auto message = [&](const fs::path& folder) {
        try {
            ConvertFolder(folder);
        } catch (const SourceError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string vt1 = (dir / "pkwiu2008.tsv").string(), vt2 = (dir / "pkwiu2008-2004.tsv").string();
    EXPECT_EQ(message(dir / "none"), (dir / "none").string() + ": no such folder");
    // With both files missing, the positions file is the one named.
    EXPECT_EQ(message(dir), vt1 + ": no such file");
    fs::create_directory(vt1); // a folder where a file belongs
    EXPECT_EQ(message(dir), vt1 + ": a folder, not a file");
    fs::remove(vt1);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // ConvertFolder reads them. Binary mode keeps the line ends as they are on every platform.
    std::ofstream(vt1, std::ios::binary) << kVt1;
    std::ofstream(vt2, std::ios::binary) << kVt2;
    EXPECT_EQ(message(dir / "pkwiu2008.tsv"), vt1 + ": not a folder");
    const auto editions = ConvertFolder(dir);
    // One pair of files gives one edition; the others, whose files are not in the folder, are left
    // out without an error.
    ASSERT_EQ(editions.size(), 1u);
    // Addresses are compared: the result points to the built-in description of the edition, not to
    // a copy.
    EXPECT_EQ(editions[0].info, &taksor::data::DefaultEdition());
    EXPECT_EQ(editions[0].images.positions, ConvertSources(kVt1, "", kVt2, "").positions);
    fs::remove_all(dir);
}

TEST(Converter, ControlCharactersAreFoundAtEveryPlaceOfLongCells) {
    // Cells longer than a machine word, with Polish letters around: each
    // control byte (and 127) at each place is reported with its byte number;
    // the same cells without one convert.
    const std::string cell = "Zbo\xC5\xBC" "a ozime i jare, \xC5\x9B" "wie\xC5\xBC" "e";
    // The unchanged cell must convert, or the errors in the loop could come from the cell and not
    // from the inserted byte.
    ASSERT_EQ(ErrorOf(kVt1 + "03\t" + cell + "\n", kVt2), "no error");
    for (unsigned c : {0x01u, 0x09u, 0x0Du, 0x1Bu, 0x1Fu, 0x7Fu})
        for (std::size_t at = 0; at <= cell.size(); ++at) {
            if (at < cell.size() && (static_cast<unsigned char>(cell[at]) & 0xC0) == 0x80) continue; // inside a letter
            if (c == 0x0D && at == cell.size()) continue; // a CR LF line end
            std::string bad = cell;
            bad.insert(at, 1, static_cast<char>(c));
            const std::string error = ErrorOf(kVt1 + "03\t" + bad + "\n", kVt2);
            if (c == 0x09) {
                // A tab splits the cell: a column too many.
                EXPECT_NE(error.find("a.tsv:7: expected 2 tab-separated columns"), std::string::npos) << error;
                continue;
            }
            // Bytes counted in code page 1250: each Polish letter is one.
            std::size_t byte = 1;
            // Counts the bytes that start a character and skips UTF-8 continuation bytes. At index
            // 5, after "Zboż", five UTF-8 bytes come before but only four characters, so the
            // control byte is number 5.
            for (std::size_t i = 0; i < at; ++i)
                if ((static_cast<unsigned char>(cell[i]) & 0xC0) != 0x80) ++byte;
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", c);
            // The whole message is compared here, not just its beginning, so the byte number and
            // the hex value must both be exact.
            EXPECT_EQ(error, "a.tsv:7: column 2, byte " + std::to_string(byte) + ": a control character (hex " + hex + ")")
                << at;
        }
}
