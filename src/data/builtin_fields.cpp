#include "builtin.h"

namespace taksor::data {

std::vector<FieldDef> ClassificationFields() {
    return {{"id", FieldType::Integer, 0},
            {"parent", FieldType::Integer, 0},
            {"symbol", FieldType::String, 32},
            {"desc", FieldType::String, 8192},
            {"cn", FieldType::String, 2048}};
}

std::vector<FieldDef> CorrespondenceFields() {
    return {{"n8", FieldType::String, 16}, {"n4", FieldType::String, 16}};
}

} // namespace taksor::data

namespace taksor::data {

BuiltinTables::BuiltinTables(const TableImages& images) {
    // The images stay for the whole run: the tables read their texts there.
    vt1.LoadFromImage(images.classification, Table::Storage::Borrow);
    vt2.LoadFromImage(images.correspondence, Table::Storage::Borrow);
}

} // namespace taksor::data
