/*
 * Numbers the terms in a first pass over the records and writes only afterwards, because the term
 * section stands before the records that refer to it. The append functions only add to the end of
 * out, so their calls must follow the format's order.
 */
#include "term_text_writer.h"

#include <charconv>
#include <map>

namespace termdb {

void appendTermSection(std::string& out, std::span<const std::string_view> terms) {
    for (const std::string_view term : terms) {
        out += term;
        out += '\0';
    }
    out += '.';
}

void appendRecord(std::string& out, std::span<const std::int32_t> numbers, char separator) {
    // The longest value, -2147483648, takes 11 characters, so to_chars always has room and its
    // error code can be ignored.
    char digits[16];
    for (const std::int32_t number : numbers) {
        const auto [end, ignored] = std::to_chars(digits, digits + sizeof digits, number);
        out.append(digits, end);
        out += ' ';
    }
    out += "-1";
    out += separator;
}

void appendTextEnd(std::string& out) {
    out += '.';
}

std::string termTextOf(const std::vector<std::vector<std::string>>& records,
                       const std::vector<std::string>& extraTerms, char separator) {
    std::map<std::string_view, std::int32_t> numbers;
    std::vector<std::string_view> terms;
    std::vector<std::vector<std::int32_t>> numbered;
    for (const auto& record : records) {
        std::vector<std::int32_t>& entry = numbered.emplace_back();
        for (const std::string& term : record) {
            // A new term gets the count so far, its coming place in terms; a repeated one keeps
            // its number: {a,b},{b,c} gives 0 1 and 1 2.
            const auto [it, inserted] =
                numbers.try_emplace(term, static_cast<std::int32_t>(terms.size()));
            if (inserted) {
                terms.push_back(term);
            }
            entry.push_back(it->second);
        }
    }
    // Going last keeps the numbers already given valid; duplicates are not looked up here.
    terms.insert(terms.end(), extraTerms.begin(), extraTerms.end());
    std::string out;
    appendTermSection(out, terms);
    for (const auto& entry : numbered) {
        appendRecord(out, entry, separator);
    }
    appendTextEnd(out);
    return out;
}

}  // namespace termdb
