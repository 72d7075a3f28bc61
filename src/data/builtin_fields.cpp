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
