// Turns an edition's UTF-8 TSV files into its two table images.
// The build uses it to make the built-in tables, and the program uses it to
// read a data folder given at run time: both apply the same rules.
#pragma once

#include "edition.h"
#include "sheets.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace taksor::data {

// A fault in the source data; what() reads "FILE:LINE: reason" (or
// "FILE: reason" for a fault of the whole file).
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An edition's two images, as converted, and the index of its description
// words where one is made with them (a data folder's, for its cache).
struct Images {
    std::vector<unsigned char> positions;
    std::vector<unsigned char> key;
    std::vector<unsigned char> words = {};
    EditionImages View() const { return {positions, key, words}; }
};

// Builds both images of an edition from the text of its two TSV files (the
// key's header names the edition's key columns). The file names are used
// only in messages.
Images ConvertSources(const std::string& positionsTsv, const std::string& positionsName, const std::string& keyTsv,
                      const std::string& keyName, const EditionInfo& edition = DefaultEdition());

// A path as messages name it: UTF-8, with the system's own separator
// throughout (on Windows the "/" of a folder given as C:/data too).
std::string ShownPath(std::filesystem::path path);

// Reads the whole file; a missing file, a folder or a read error throws
// SourceError naming the file.
std::string ReadSourceFile(const std::filesystem::path& path);

// Converts an edition's two files from their contents as read: the strict
// TSV form, or for an edition read by headings a TSV, CSV or workbook
// (a workbook is read again from its path).
Images ConvertEditionSources(const EditionInfo& edition, const std::filesystem::path& positions,
                             const std::string& positionsBytes, const std::filesystem::path& key,
                             const std::string& keyBytes);

// Reads and converts the two files.
Images ConvertFiles(const std::filesystem::path& positions, const std::filesystem::path& key,
                    const EditionInfo& edition = DefaultEdition());

// The converter's own version: raised whenever the same files would give
// other image bytes (a new rule, a new field, another encoding of a value),
// so that images kept from an earlier version are made anew.
inline constexpr std::uint32_t kConverterVersion = 2;

// An edition's two files in a data folder.
struct EditionFiles {
    const EditionInfo* info;
    std::filesystem::path positions;
    std::filesystem::path key;
};

// Builds an edition's images from the sheets of its two files, its columns
// found by their headings (an edition whose byHeadings is set). Faults
// throw SourceError naming the file, sheet and row.
Images ConvertWorkbooks(const Workbook& positions, const Workbook& key, const EditionInfo& edition);

// The name of a data folder's own editions' manifest.
inline constexpr const char* kFolderManifest = "editions.ini";

// The editions of which the folder holds a file: those its editions.ini
// describes, then the built-in ones it does not, in the order of
// KnownEditions(); the default edition's when it holds none (whose reading
// then names the missing file). Each file is the first of the edition's
// names that the folder holds ("name.*" stands for name.xls, .xlsx, .csv,
// .tsv and .txt). A path that is not a folder, or a faulty editions.ini,
// throws SourceError.
std::vector<EditionFiles> FolderEditionFiles(const std::filesystem::path& folder);

// An edition read from a data folder.
struct FolderEdition {
    const EditionInfo* info;
    Images images;
    EditionSource Source() const { return {info, images.View()}; }
};

// Reads and converts every known edition of which the folder holds a file
// (an edition's positionsFile and keyFile), in the order of KnownEditions().
// An edition with one of its two files missing, or a folder with no
// edition's files at all, throws SourceError naming the missing file (for
// an empty folder, the default edition's).
std::vector<FolderEdition> ConvertFolder(const std::filesystem::path& folder);

} // namespace taksor::data
