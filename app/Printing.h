#pragma once
// Text output on the current printer: its unprintable margins, and one text
// or several lines at a position with font settings. Positions are twips from
// the printable area's top left corner. Failures (no printer) go to the
// caller as PrintFailure.
#include <string>

namespace varnel {

class Printer;

// The left unprintable margin in inches; 0 when the driver does not tell it.
double PrinterOffsetX(const Printer& printer);

// Prints a text at (x, y); a coordinate of 0 or less keeps the current
// position on that axis, a size of 0 or less and an empty font name keep the
// current font. The position then moves to the start of the next line.
void PrintAt(Printer& printer, const std::string& text, int x, int y, const std::string& fontName, double fontSize,
             bool bold = false, bool italic = false);

// Prints the lines of a text cut at each CR (the CR dropped; an empty text
// prints nothing, a closing CR no empty line): x applies to every line, y to
// the first; the others follow one under the other.
void PrintLines(Printer& printer, const std::string& text, int x, int y, const std::string& fontName = "",
                double fontSize = 0, bool bold = false, bool italic = false);

}  // namespace varnel
