// Reading a table in tests: a value of a row by field name, as text, and
// the rows a filter expression selects.
#pragma once

#include "data/table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::testing {

// The value as text: an integer field's number, the empty text for NULL.
inline std::string Text(const data::Table& t, std::size_t row, std::string_view field) {
    const int f = t.FieldIndex(field);
    if (t.IsNull(f, row)) return {};
    if (t.Fields()[static_cast<std::size_t>(f)].type == data::FieldType::Integer) return std::to_string(t.IntegerAt(f, row));
    return std::string(t.TextAt(f, row));
}

inline std::int32_t Integer(const data::Table& t, std::size_t row, std::string_view field) {
    return t.IntegerAt(t.FieldIndex(field), row);
}

// Every row, in stored order.
inline std::vector<std::size_t> AllRows(const data::Table& t) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < t.RowCount(); ++r) rows.push_back(r);
    return rows;
}

// The rows a query selects, in stored order.
inline std::vector<std::size_t> Selected(const data::Table& t, const data::FilterQuery& query) {
    std::vector<std::size_t> rows;
    t.Select(query, [&rows](std::size_t r) { rows.push_back(r); });
    return rows;
}

// The rows a filter expression selects (every row for a blank one); raises
// as the filter language does.
inline std::vector<std::size_t> Selected(const data::Table& t, const std::string& expression) {
    const auto query = t.ParseFilter(expression);
    return query ? Selected(t, *query) : AllRows(t);
}

} // namespace taksor::testing
