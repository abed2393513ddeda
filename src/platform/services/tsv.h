// Tables as tab-separated files that open in a spreadsheet: the first line
// names the columns, each further line is a row. A table is a folder of
// sheets, one file per sheet, listed in order in the folder's "sheets" file
// (or, without one, every .tsv file in name order).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/record.h"

namespace qe {

struct TsvSheet {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;  // file line of each row, for messages
    std::string file;
};

// Throws DataError with file and line on a malformed file.
TsvSheet readTsv(const std::filesystem::path& file);
std::vector<TsvSheet> readTable(const std::filesystem::path& folder);

// A cell as the value its field expects (a number, a flag or a text).
Value cellValue(const std::string& cell, const Value& like);

// Fills row records column by column; a column the record lacks is an error,
// a record field the file lacks keeps its default.
template <class Param>
std::vector<Param> rowsOf(const TsvSheet& sheet, const RecordFields<Param>& fields) {
    std::vector<const RecordField<Param>*> byColumn;
    for (const std::string& c : sheet.columns) {
        const RecordField<Param>* f = fields.find(c);
        if (!f) throw DataError(sheet.file + ":1: unknown column \"" + c + "\"");
        byColumn.push_back(f);
    }
    std::vector<Param> out;
    out.reserve(sheet.rows.size());
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        Param p{};
        for (size_t c = 0; c < byColumn.size() && c < sheet.rows[r].size(); ++c) {
            LoadContext ctx{sheet.file + ":" + std::to_string(sheet.lines[r]) + ": " + sheet.columns[c]};
            byColumn[c]->set(p, cellValue(sheet.rows[r][c], byColumn[c]->get(p)), ctx);
        }
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace qe
