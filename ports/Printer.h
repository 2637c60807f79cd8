#pragma once
// Port: the system's current printer (or the PDF file chosen in its place),
// as the program prints on it: text at positions with font settings, pictures
// of windows, and the end of a job.
//
// Positions are twips (1440 to the inch) from the top left corner of the
// printable area. A page is begun by the first output and the job is sent by
// EndDoc. Every failure, a missing printer included, throws PrintFailure: the
// program never reports a print that did not happen.
#include <stdexcept>
#include <string>

namespace varnel {

// A failed print: its description and number as the program reports them
// ("No printer is installed." 482).
class PrintFailure : public std::runtime_error {
public:
    explicit PrintFailure(const std::string& description, int number = 482)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// How a two-sided print is bound: printed on one side only, or turned on
// the paper's long edge or on its short edge, whatever the orientation of
// the pages (the print dialog's "Long side" and "Short side").
enum class Duplex { None, LongEdge, ShortEdge };

// The printer and settings chosen in the print-setup dialog for one print:
// the printer by name ("" the current one) or a PDF file printed into in its
// place, the number of copies and whether they are collated (each copy whole
// before the next), the binding edge of a two-sided print, the orientation
// and the paper.
struct PrintSettings {
    std::string printerName;
    std::string outputFile;
    int copies = 1;
    bool collate = true;
    Duplex duplex = Duplex::None;
    bool landscape = false;
    // The paper chosen, upright, in points; 0 leaves the printer's own (for
    // a PDF file, the system's default paper).
    double paperWidth = 0, paperHeight = 0;
    // Printing into a PDF file: this job's pages go after the pages that the
    // earlier jobs of the same print wrote into it, instead of replacing it.
    bool appendToFile = false;

    bool operator==(const PrintSettings&) const = default;
};

class Printer {
public:
    virtual ~Printer() = default;

    // True when there is anything to print on: an installed printer, or a
    // PDF file that the print-setup dialog offers in a printer's place.
    virtual bool IsAvailable() const = 0;
    // The current printer's name ("" when none).
    virtual std::string DeviceName() const = 0;

    // The offset of the printable area from the paper's corner, in device
    // units; false when the driver does not tell it.
    virtual bool PrintingOffset(int& x, int& y) const = 0;
    // The device's resolution in pixels per inch.
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;

    // The current position in twips.
    virtual int CurrentX() const = 0;
    virtual int CurrentY() const = 0;
    virtual void SetCurrentX(int twips) = 0;
    virtual void SetCurrentY(int twips) = 0;

    // Font settings for the text that follows.
    virtual void SetFontName(const std::string& name) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual void SetFontItalic(bool italic) = 0;

    // Prints one line of text at the current position; the position then
    // moves to the left edge of the next line.
    virtual void PrintLine(const std::string& text) = 0;

    // Draws a thin straight line between two positions in twips; the current
    // position stays where it was.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;

    // Starts a new page; ends the job and sends it to the printer.
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Drops the job begun so far: nothing of it is printed. Nothing when no
    // job is begun; never throws.
    virtual void AbortDoc() = 0;
};

}  // namespace varnel
