#include "image.h"

#include <stdexcept>
#include <utility>

namespace taksor::data {
namespace {

void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void PutBytes(std::vector<unsigned char>& out, std::string_view bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

ImageWriter::ImageWriter(std::uint16_t version, std::vector<FieldDef> fields)
    : version_(version), fields_(std::move(fields)) {
    if (version_ > 3) throw std::invalid_argument("image version must be 0 to 3");
}

void ImageWriter::AddExtraField(std::string_view name, std::uint16_t kind, std::uint16_t type, std::uint16_t size) {
    extras_.push_back({std::string(name), kind, type, size});
}

void ImageWriter::AddRecord(const std::vector<RawValue>& values) {
    if (values.size() != fields_.size()) throw std::invalid_argument("one value per field expected");
    BeginRecord();
    for (const RawValue& v : values) {
        if (v) PutValue(*v);
        else PutNull();
    }
    EndRecord();
}

void ImageWriter::PutLength(std::size_t length) {
    if (version_ <= 1) Put16(records_, static_cast<std::uint16_t>(length));
    else Put32(records_, static_cast<std::uint32_t>(length));
}

void ImageWriter::BeginRecord() { valuesPut_ = 0; }

void ImageWriter::PutValue(std::string_view bytes) {
    PutLength(bytes.size());
    PutBytes(records_, bytes);
    ++valuesPut_;
}

void ImageWriter::PutText(std::string_view text) { PutValue(text.empty() ? std::string_view("\0", 1) : text); }

void ImageWriter::PutInteger(std::int32_t value) {
    PutLength(4);
    Put32(records_, static_cast<std::uint32_t>(value));
    ++valuesPut_;
}

void ImageWriter::PutNull() {
    PutLength(0);
    ++valuesPut_;
}

void ImageWriter::EndRecord() {
    if (valuesPut_ != fields_.size()) throw std::invalid_argument("one value per field expected");
    ++recordCount_;
}

ImageWriter::RawValue ImageWriter::Text(std::string_view text) {
    if (text.empty()) return std::string(1, '\0');
    return std::string(text);
}

ImageWriter::RawValue ImageWriter::Integer(std::int32_t value) {
    std::string bytes(4, '\0');
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return bytes;
}

std::vector<unsigned char> ImageWriter::Header() const {
    std::vector<unsigned char> out;
    Put16(out, version_);
    Put16(out, static_cast<std::uint16_t>(fields_.size()));
    for (const FieldDef& f : fields_) {
        Put16(out, static_cast<std::uint16_t>(f.name.size()));
        PutBytes(out, f.name);
        Put16(out, static_cast<std::uint16_t>(f.type));
        Put16(out, f.size);
        if (version_ >= 3) Put32(out, 0);
    }
    if (version_ >= 1) {
        Put16(out, static_cast<std::uint16_t>(extras_.size()));
        for (const Extra& e : extras_) {
            Put16(out, static_cast<std::uint16_t>(e.name.size()));
            PutBytes(out, e.name);
            Put16(out, e.kind);
            Put16(out, e.type);
            Put16(out, e.size);
        }
    }
    Put32(out, recordCount_);
    return out;
}

std::vector<unsigned char> ImageWriter::Finish() const& {
    std::vector<unsigned char> out = Header();
    out.insert(out.end(), records_.begin(), records_.end());
    return out;
}

std::vector<unsigned char> ImageWriter::Finish() && {
    // The header goes in front of the records where they lie: with the room
    // Reserve() keeps, that moves them within their own memory.
    const std::vector<unsigned char> header = Header();
    records_.insert(records_.begin(), header.begin(), header.end());
    return std::move(records_);
}

} // namespace taksor::data
