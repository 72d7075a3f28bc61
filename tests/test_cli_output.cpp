// The command line run in-process: how its output reaches the stream.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A stream buffer without a buffer of its own that records every write it
// is handed: the number of writes, the largest, and the bytes.
class RecordingBuffer : public std::streambuf {
public:
    std::size_t writes = 0, largest = 0;
    std::string bytes;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        Note(static_cast<std::size_t>(n));
        bytes.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        Note(1);
        bytes += traits_type::to_char_type(c);
        return c;
    }

private:
    void Note(std::size_t n) {
        ++writes;
        largest = std::max(largest, n);
    }
};

} // namespace

// A large output goes out in pieces of about 64 KB while the work goes on,
// not in one piece at the end.
TEST(CommandLineOutput, LargeOutputsAreWrittenInPieces) {
    const std::vector<std::vector<std::string>> cases = {
        {"--search", "*"}, {"--search", "*", "--table"}, {"--tree"}};
    for (const auto& args : cases) {
        RecordingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        ASSERT_EQ(taksor::cli::RunCommandLine(args, out, err), 0) << err.str();
        const std::string what = args[0] + (args.size() > 2 ? " --table" : "");
        ASSERT_GT(buffer.bytes.size(), 700'000u) << what;
        EXPECT_LE(buffer.largest, 128u * 1024) << what;
        EXPECT_GE(buffer.writes, buffer.bytes.size() / (128 * 1024)) << what;
        EXPECT_EQ(buffer.bytes.back(), '\n') << what;
    }
}
