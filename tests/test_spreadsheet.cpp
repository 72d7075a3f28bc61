// The results table as CSV and as an HTML table: quoting, escaping, the
// byte order mark and the line ends.
#include "export/spreadsheet.h"

#include "common/cp1250.h"

#include <gtest/gtest.h>

using namespace taksor;

// Checks the text that the CSV and HTML writers append to a caller's string. The field cases pass
// UTF-8 straight to AppendCsvField and expect the same bytes back apart from added quotes, while
// the printers take Polish cells in code page 1250 and must give UTF-8. CSV output is compared
// whole, HTML only by fragments, so the markup between those may change.
TEST(Spreadsheet, CsvFieldsAreQuotedWhereNeeded) {
    struct Case { const char* field; const char* written; };
    const Case cases[] = {
        {"", ""},
        {"01.11.11.0", "01.11.11.0"},
        {"01.11.11*", "01.11.11*"},
        {"Pszenica durum", "Pszenica durum"},
        {"Mąka, pszenna", "Mąka, pszenna"}, // a comma is no separator here
        {"a;b", "\"a;b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r\nlf", "\"cr\r\nlf\""},
        {" leading", "\" leading\""},
        {"trailing ", "\"trailing \""},
        {"in between", "in between"},
    };
    for (const Case& c : cases) {
        std::string out;
        exporting::AppendCsvField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
    }
}

TEST(Spreadsheet, CsvFileHasAByteOrderMarkSemicolonsAndCrLf) {
    std::string out;
    exporting::CsvPrinter csv(out);
    csv.Row("2008", "2004", "grupowanie");
    csv.Row("01.11.11.0", "01.11.11*", "Pszenica durum");
    // The empty middle cell keeps its place as two semicolons in a row.
    csv.Row("01.64.10.0", "", cp1250::FromUtf8("Usługi; \"inne\""));
    EXPECT_EQ(out, "\xEF\xBB\xBF"
                   "2008;2004;grupowanie\r\n"
                   "01.11.11.0;01.11.11*;Pszenica durum\r\n"
                   "01.64.10.0;;\"Usługi; \"\"inne\"\"\"\r\n");
}

TEST(Spreadsheet, AnEmptyResultIsTheByteOrderMarkAndTheHeadingsAlone) {
    std::string out;
    exporting::CsvPrinter csv(out);
    csv.Row("2015", "2008", "grupowanie");
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // \xBF would run on into 2015.
    EXPECT_EQ(out, "\xEF\xBB\xBF" "2015;2008;grupowanie\r\n");
}

TEST(Spreadsheet, HtmlTableEscapesItsTextAndKeepsCodesAsText) {
    std::string out;
    exporting::HtmlTablePrinter html(out);
    html.Heading("2008", "2004", "grupowanie");
    html.Row("01.11", "", cp1250::FromUtf8("Mąka <a> & \"b\""));
    html.End();
    EXPECT_NE(out.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(out.find(">2008</th>"), std::string::npos);
    EXPECT_NE(out.find(">01.11</td>"), std::string::npos);
    EXPECT_NE(out.find(">Mąka &lt;a&gt; &amp; &quot;b&quot;</td>"), std::string::npos) << out;
    // The closing tags are 22 characters and CR LF makes 24, so nothing may follow them.
    EXPECT_EQ(out.rfind("</table></body></html>\r\n"), out.size() - 24);
    // Three cells a row.
    std::size_t cells = 0;
    // Heading cells are th and don't count; the empty second cell must still give a td.
    for (std::size_t at = out.find("<td"); at != std::string::npos; at = out.find("<td", at + 1)) ++cells;
    EXPECT_EQ(cells, 3u);
}
