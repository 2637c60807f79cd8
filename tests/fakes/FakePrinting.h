/*
 * FakePrinter keeps a pen position and a font state. Each PrintLine copies them into `lines`, sets
 * x back to 0 and moves y down by `lineHeight`. With `available` false, PrintLine and DrawLine
 * throw PrintFailure with code 482, and DeviceName returns an empty name. EndDoc throws only when
 * `failEndDoc` is set. FakePdf records each path with its settings, or throws the same failure
 * when `printFails` is set. FakePriceUpdate keeps the new-catalogue callback and reports that it
 * finished.
 */
#pragma once
// A printer that records what is printed where, a PDF service and a price
// update that record their calls.
#include <functional>
#include <string>
#include <vector>

#include "contracts/PriceUpdate.h"
#include "ports/PdfService.h"
#include "ports/Printer.h"

namespace varnel {

class FakePrinter : public Printer {
public:
    struct Line {
        std::string text;
        int x, y;
        std::string font;
        double size;
        bool bold, italic;
    };

    bool IsAvailable() const override { return available; }
    std::string DeviceName() const override { return available ? name : std::string(); }
    // Fills x and y even when it reports the offset as unsupported, so a caller must check the
    // return value before using them.
    bool PrintingOffset(int& x, int& y) const override {
        x = offsetX;
        y = offsetY;
        return offsetSupported;
    }
    int LogPixelsX() const override { return dpiX; }
    int LogPixelsY() const override { return dpiY; }
    int CurrentX() const override { return x_; }
    int CurrentY() const override { return y_; }
    void SetCurrentX(int t) override { x_ = t; }
    void SetCurrentY(int t) override { y_ = t; }
    void SetFontName(const std::string& n) override { font_ = n; }
    void SetFontSize(double p) override { size_ = p; }
    void SetFontBold(bool b) override { bold_ = b; }
    void SetFontItalic(bool i) override { italic_ = i; }
    // Example: from y 0 with the default height, three lines are recorded at y 0, 240 and 480,
    // each at the x set before it.
    void PrintLine(const std::string& text) override {
        if (!available) throw PrintFailure("No printer is installed.", 482);
        lines.push_back({text, x_, y_, font_, size_, bold_, italic_});
        x_ = 0;
        y_ += lineHeight;
    }
    void DrawLine(int x1, int y1, int x2, int y2) override {
        if (!available) throw PrintFailure("No printer is installed.", 482);
        // afterLines holds the number of text lines printed so far, so a test can tell where the
        // rule falls among them; 2 means it sits between the second and third lines.
        rules.push_back({x1, y1, x2, y2, lines.size()});
    }
    // Only counts the page; the pen position is kept for the next page.
    void NewPage() override { ++pages; }
    void EndDoc() override {
        if (failEndDoc) throw PrintFailure("The document could not be sent to the printer.");
        ++docs;
    }
    void AbortDoc() override { ++aborts; }

    // A line drawn: its ends, and how many text lines were printed before it.
    struct Rule {
        int x1, y1, x2, y2;
        std::size_t afterLines;
    };
    std::vector<Rule> rules;
    int aborts = 0;
    bool failEndDoc = false;

    bool available = true;
    std::string name = "Office Laser";
    bool offsetSupported = true;
    int offsetX = 75, offsetY = 50, dpiX = 300, dpiY = 300;
    int lineHeight = 240;
    std::vector<Line> lines;
    int pages = 0, docs = 0;

private:
    int x_ = 0, y_ = 0;
    std::string font_ = "Arial";
    double size_ = 10;
    bool bold_ = false, italic_ = false;
};

class FakePdf : public PdfService {
public:
    std::string ReaderPath() const override { return reader; }
    // Always reports that no reader window is open.
    bool ReaderWindowOpen() const override { return false; }
    void Print(const std::string& pdfPath, const PrintSettings& settings) override {
        if (printFails) throw PrintFailure("No printer is installed.", 482);
        printed.push_back(pdfPath);
        printedWith.push_back(settings);
    }
    std::string reader;
    bool printFails = false;
    std::vector<std::string> printed;
    std::vector<PrintSettings> printedWith;  // the settings of each print, in order
};

class FakePriceUpdate : public PriceUpdate {
public:
    void UpdatePrices(std::function<void(int)> finished, std::function<void()> newCatalogue) override {
        ++updates;
        catalogueInstalled = std::move(newCatalogue);
        // Runs synchronously, before UpdatePrices returns, with 0, and only when a callback was
        // given.
        if (finished) finished(0);
    }
    int updates = 0;
    std::function<void()> catalogueInstalled;  // the last update's call for a new catalogue
};

}  // namespace varnel
