/*
 * Replaces the creation date that QPdfWriter wrote into a PDF with the build date from BuildDate,
 * in UTC. The file is read whole and the first "/CreationDate (D:" entry is found. Its text up to
 * the closing parenthesis is overwritten with a string of exactly the same length, and the file is
 * written back. A missing entry, an unknown date form or an I/O failure throws runtime_error.
 */
#include "data/generator/files/PdfDate.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/generator/BuildDate.h"

namespace varnel::demo {

void SetPdfCreationDate(const std::string& path) {
    std::string pdf;
    {
        std::ifstream in(path, std::ios::binary);
        pdf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // QPdfWriter's form: "D:" and YYYYMMDDHHmmSS, then "Z" or an offset
    // "+HH'mm'" (or "-HH'mm'").
    const std::string key = "/CreationDate (D:";
    const std::size_t start = pdf.find(key);
    // When the key is missing, end stays npos, so one check covers both a missing key and a
    // missing closing parenthesis.
    const std::size_t end = start == std::string::npos ? start : pdf.find(')', start + key.size());
    if (end == std::string::npos) throw std::runtime_error("no creation date in " + path);
    const std::size_t at = start + key.size();
    const std::size_t length = end - at;

    const std::time_t when = BuildDate();
    std::tm utc{};
    if (!gmtime_r(&when, &utc)) throw std::runtime_error("the build date cannot be written into " + path);
    char digits[32];
    std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &utc);
    std::string date = digits;
    // A 15-character field (14 digits and Z) keeps the Z form; any other length gets the
    // 21-character offset form, and a field matching neither is rejected below.
    date += length == date.size() + 1 ? "Z" : "+00'00'";
    if (date.size() != length) throw std::runtime_error("an unknown form of creation date in " + path);
    // A same-length replacement keeps every later byte at the offset the PDF cross-reference table
    // records.
    pdf.replace(at, length, date);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << pdf;
    // Flushing before the check makes a failed write show up as an error.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace varnel::demo
