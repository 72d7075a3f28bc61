// The lines of the text report, made when asked for: the report view draws
// only the lines in sight, and the exports walk them one by one, so that a
// result of any size holds nothing but its rows' references. Lines are code
// page 1250, without line ends.
#pragma once

#include "search/search.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace taksor::data { struct EditionInfo; }

namespace taksor::window {

class ReportLines {
public:
    virtual ~ReportLines() = default;
    virtual std::size_t Count() const = 0;
    // Line i (i < Count()), into a string reused from line to line.
    virtual void Line(std::size_t i, std::string& line) const = 0;
    // The length of the longest line.
    virtual std::size_t MaxLength() const = 0;

    std::string Line(std::size_t i) const {
        std::string line;
        Line(i, line);
        return line;
    }
};

// Lines given as they are.
class FixedReportLines : public ReportLines {
public:
    explicit FixedReportLines(std::vector<std::string> lines);
    std::size_t Count() const override { return lines_.size(); }
    void Line(std::size_t i, std::string& line) const override { line = lines_[i]; }
    std::size_t MaxLength() const override { return maxLength_; }

private:
    std::vector<std::string> lines_;
    std::size_t maxLength_ = 0;
};

// The report of a search, line for line what the report printer writes for
// it (exporting::ReportPrinter), by the printers' block rule.
class SearchReportLines : public ReportLines {
public:
    SearchReportLines(const data::EditionInfo& edition, std::shared_ptr<const search::FoundRows> rows);
    std::size_t Count() const override { return count_; }
    void Line(std::size_t i, std::string& line) const override;
    std::size_t MaxLength() const override { return maxLength_; }

private:
    // The caption a block's head has in place of the header, empty for none.
    std::string Caption(int block) const;
    struct Block {
        std::size_t firstLine; // the first of the lines it begins with
        std::size_t firstRow;  // in the found rows
        int block;
    };
    std::shared_ptr<const search::FoundRows> rows_;
    std::string header_;
    std::vector<Block> blocks_;
    std::size_t count_ = 0;
    std::size_t maxLength_ = 0;
};

} // namespace taksor::window
