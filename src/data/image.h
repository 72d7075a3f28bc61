// The byte layout of a table image and a writer for it. The build's data
// converter writes the built-in images with it, and tests build small
// fixture images of every layout version.
//
// All numbers are little-endian. Version 3 layout:
//   u16 version, u16 field count,
//   per field: u16 name length, name, u16 type code, u16 size, u32 precision,
//   u16 extra-field count (entries: u16 name length, name, u16 kind,
//       u16 type, u16 size),
//   u32 record count,
//   per record and field: u32 value length (0 = NULL), value bytes.
// Version 2 drops the precision item; version 1 also stores value lengths
// as u16; version 0 is version 1 without the extra-field count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::data {

enum class FieldType : std::uint16_t { String = 1, Integer = 3 };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    std::uint16_t size = 0; // characters for a text field, 0 for an integer
};

inline constexpr std::uint16_t kImageVersion = 3;

class ImageWriter {
public:
    // One raw value: nothing for NULL, otherwise its bytes as stored.
    using RawValue = std::optional<std::string>;

    ImageWriter(std::uint16_t version, std::vector<FieldDef> fields);

    // An extra-field entry (kept only to exercise readers).
    void AddExtraField(std::string_view name, std::uint16_t kind, std::uint16_t type, std::uint16_t size);

    // Appends a record of raw values, one per field definition.
    void AddRecord(const std::vector<RawValue>& values);

    // The same, value by value with nothing built first: BeginRecord(),
    // one Put... per field, EndRecord() (which checks the count).
    void BeginRecord();
    void PutText(std::string_view text); // as Text() stores it
    void PutInteger(std::int32_t value);
    void PutNull();
    void EndRecord();

    // Room for this many bytes of records, so that they are never moved.
    void Reserve(std::size_t recordBytes) { records_.reserve(recordBytes + kHeaderRoom); }

    // Value encodings: a text (the empty text as one byte 0) and an integer.
    static RawValue Text(std::string_view text);
    static RawValue Integer(std::int32_t value);

    std::vector<unsigned char> Finish() const&;
    // The same, taking the records over rather than copying them.
    std::vector<unsigned char> Finish() &&;

private:
    static constexpr std::size_t kHeaderRoom = 4096;
    struct Extra { std::string name; std::uint16_t kind, type, size; };
    void PutLength(std::size_t length);
    void PutValue(std::string_view bytes); // a value's length, then its bytes
    std::vector<unsigned char> Header() const;
    std::uint16_t version_;
    std::vector<FieldDef> fields_;
    std::vector<Extra> extras_;
    std::vector<unsigned char> records_;
    std::uint32_t recordCount_ = 0;
    std::size_t valuesPut_ = 0; // in the record being put
};

} // namespace taksor::data
