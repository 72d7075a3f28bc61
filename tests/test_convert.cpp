// The build's data converter: good sources convert, bad ones name file and line.
#include "convert.h"

#include "data/builtin.h"
#include "data/table.h"

#include <gtest/gtest.h>

using taksor::tools::ConvertSources;
using taksor::tools::SourceError;

namespace {

const std::string kVt1 = "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tZboża\n01.11.1\tPszenica\n02\tLASY\n";
const std::string kVt2 = "n8\tn4\n01.11.1\t01.11.11*\n01.11.1\t01.11.12\n";

std::string ErrorOf(const std::string& vt1, const std::string& vt2) {
    try {
        ConvertSources(vt1, "a.tsv", vt2, "b.tsv");
    } catch (const SourceError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(Converter, GoodSourcesGiveLoadableImages) {
    const auto images = ConvertSources(kVt1 + "\n", "a.tsv", kVt2, "b.tsv");
    taksor::data::Table t("vt1", taksor::data::ClassificationFields());
    t.LoadFromImage(images.classification);
    t.Open();
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(t.Lookup("symbol", "01.11.1", "parent"), "3");
    EXPECT_EQ(t.Lookup("symbol", "02", "parent"), "0");
    EXPECT_EQ(t.Lookup("symbol", "01.1", "desc"), "ZBO\xAF" "A");
}

TEST(Converter, BadSourcesNameFileAndLine) {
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
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(message.rfind(expected, 0), 0u) << "got: " << message << "\nexpected to start with: " << expected;
}
