/*
 * Reads tab-separated sheets into columns, rows and line numbers, and turns single cells into
 * typed values. readTable picks the files and their order and calls readTsv on each; readTsv cuts
 * lines with split and decodes cells with unescape. Cells stay text until cellValue gets them with
 * a sample of the wanted type. One unreadable or malformed sheet ends the whole table with a
 * DataError.
 */
#include "platform/services/tsv.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qe {

namespace {
// N tabs give N + 1 cells, so an empty cell between two tabs is kept. Carriage returns are
// dropped, so Windows line ends read alike.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    for (char ch : line) {
        if (ch == '\t') {
            out.push_back(std::move(cell));
            cell.clear();
        } else if (ch != '\r') {
            cell += ch;
        }
    }
    out.push_back(std::move(cell));
    return out;
}

// Texts may hold line breaks and tabs written as \n and \t.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (n == 't') {
                out += '\t';
                ++i;
                continue;
            }
            if (n == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        // An unknown escape, or a backslash at the end, stays as written.
        out += s[i];
    }
    return out;
}
}  // namespace

TsvSheet readTsv(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": cannot be read");
    TsvSheet sheet;
    sheet.file = file.string();
    sheet.name = file.stem().string();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A byte order mark would otherwise become part of the first column's name.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        // Skipped lines are still counted, so messages name the true file line.
        if (line.empty() || line[0] == '#') continue;
        auto cells = split(line);
        if (sheet.columns.empty()) {
            sheet.columns = cells;
            continue;
        }
        // Only extra cells are an error; rowsOf leaves the fields of a shorter row at their
        // defaults.
        if (cells.size() > sheet.columns.size())
            throw DataError(sheet.file + ":" + std::to_string(number) + ": " + std::to_string(cells.size()) +
                            " cells for " + std::to_string(sheet.columns.size()) + " columns");
        // Done after the split, so a written \t is not taken for a separator.
        for (auto& c : cells) c = unescape(c);
        sheet.rows.push_back(std::move(cells));
        sheet.lines.push_back(number);
    }
    if (sheet.columns.empty()) throw DataError(sheet.file + ":1: no column names");
    return sheet;
}

std::vector<TsvSheet> readTable(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) throw DataError(folder.string() + ": no such table");
    std::vector<std::filesystem::path> files;
    auto order = folder / "sheets";
    if (std::filesystem::exists(order)) {
        std::ifstream in(order);
        std::string name;
        while (std::getline(in, name))
            if (!name.empty()) files.push_back(folder / (name + ".tsv"));
    } else {
        for (auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".tsv") files.push_back(e.path());
        // Directory iteration has no set order.
        std::sort(files.begin(), files.end());
    }
    std::vector<TsvSheet> out;
    out.reserve(files.size());
    for (auto& f : files) out.push_back(readTsv(f));
    return out;
}

Value cellValue(const std::string& cell, const Value& like) {
    if (like.is_string()) return cell;
    if (like.is_boolean()) return cell == "1" || cell == "true" || cell == "TRUE";
    if (like.is_number()) {
        if (cell.empty()) return 0;
        std::istringstream s(cell);
        double d = 0;
        s >> d;
        if (s.fail() || !s.eof()) return cell;  // the decoder reports it with the line
        // The fraction is cut off: "2.7" becomes 2.
        if (like.is_number_integer()) return static_cast<long long>(d);
        return d;
    }
    return cell;
}

}  // namespace qe
