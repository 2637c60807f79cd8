/*
 * Prints text through a `Printer` by setting the font first, then the position, then the line.
 * `PrintAt` and `PrintLines` share `SetFont` and `PrintOne`. `PrinterOffsetX` divides the driver's
 * printing offset by its `LogPixelsX` figure.
 */
#include "app/Printing.h"

#include "ports/Printer.h"

namespace varnel {

namespace {

void SetFont(Printer& printer, const std::string& fontName, double fontSize, bool bold, bool italic) {
    if (fontSize > 0) printer.SetFontSize(fontSize);
    if (!fontName.empty()) printer.SetFontName(fontName);
    printer.SetFontBold(bold);
    printer.SetFontItalic(italic);
}

void PrintOne(Printer& printer, const std::string& text, int x, int y) {
    if (x > 0) printer.SetCurrentX(x);
    if (y > 0) printer.SetCurrentY(y);
    printer.PrintLine(text);
}

}  // namespace

double PrinterOffsetX(const Printer& printer) {
    int x = 0, y = 0;
    // A refused query, or a `LogPixelsX` of 0 or less, gives 0.0; this also keeps the division
    // below off a zero divisor.
    if (!printer.PrintingOffset(x, y) || printer.LogPixelsX() <= 0) return 0.0;
    return static_cast<double>(x) / printer.LogPixelsX();
}

void PrintAt(Printer& printer, const std::string& text, int x, int y, const std::string& fontName, double fontSize,
             bool bold, bool italic) {
    SetFont(printer, fontName, fontSize, bold, italic);
    PrintOne(printer, text, x, y);
}

void PrintLines(Printer& printer, const std::string& text, int x, int y, const std::string& fontName,
                double fontSize, bool bold, bool italic) {
    SetFont(printer, fontName, fontSize, bold, italic);
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t cr = text.find('\r', start);
        if (cr == std::string::npos) cr = text.size();
        // Only the first line gets y. Later lines pass 0 and stay where the last `PrintLine` left
        // the position. For "A\rB" with y = 500, "A" prints at 500 and "B" on the line after it.
        PrintOne(printer, text.substr(start, cr - start), x, first ? y : 0);
        first = false;
        // This skips the CR. After a closing CR, start equals the size and the loop ends, so no
        // empty line is printed.
        start = cr + 1;
    }
}

}  // namespace varnel
