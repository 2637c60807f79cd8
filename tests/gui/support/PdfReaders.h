#pragma once
// PDF files written for the tests and read back with readers no one here
// wrote: pdfinfo for the pages' sizes, pdftotext for their texts, pdftoppm
// for their pictures.
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace varnel {

// What a program writes on its standard output ("" when it cannot start,
// after a minute at most).
inline std::string RunProgram(const std::string& program, const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    QProcess p;
    p.start(QString::fromStdString(program), list);
    if (!p.waitForFinished(60000)) return "";
    return p.readAllStandardOutput().toStdString();
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a PDF file, its layout kept, pages separated by form feeds.
inline std::string PdfText(const std::string& path) {
    return RunProgram("pdftotext", {"-layout", path, "-"});
}

// One page of a PDF file: its size in points as pdfinfo gives it
// ("612 x 792"), its text as pdftotext reads it, blank lines at the end
// dropped, and the turn a viewer or printer gives it, in degrees, as pdfinfo
// gives it ("rot"): a page the same size with the same text may still stand
// sideways.
struct PageSeen {
    std::string size, text;
    int rotation = 0;
    bool operator==(const PageSeen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PageSeen& page) {
    return out << "{" << page.size << ", rot " << page.rotation << ", \"" << page.text << "\"}";
}

inline std::vector<PageSeen> PagesOf(const std::string& pdf) {
    std::vector<PageSeen> pages;
    const std::string info = RunProgram("pdfinfo", {pdf});
    const size_t at = info.find("Pages:");
    const int count = at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const std::string one = RunProgram("pdfinfo", {"-f", n, "-l", n, pdf});
        const size_t s = one.find("size:");
        std::string size = s == std::string::npos ? "" : one.substr(s + 5, one.find(" pts", s) - s - 5);
        size.erase(0, size.find_first_not_of(' '));
        const size_t r = one.find("rot:");
        const int rotation = r == std::string::npos ? -1 : std::atoi(one.c_str() + r + 4);
        std::string text = RunProgram("pdftotext", {"-f", n, "-l", n, pdf, "-"});
        while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' ')) text.pop_back();
        pages.push_back({size, text, rotation});
    }
    return pages;
}

// A page's size as pdfinfo writes it ("595.276 x 841.89") in points; empty when unreadable.
inline QSizeF PointsOf(const std::string& size) {
    double w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%lf x %lf", &w, &h) != 2) return {};
    return {w, h};
}

// One page of a PDF file as pdftoppm draws it, at `dpi` dots per inch (72: a pixel a point).
inline QImage PageAsPicture(const std::string& pdf, int page, int dpi = 72) {
    const std::string stem = pdf + ".page" + std::to_string(page);
    const std::string n = std::to_string(page);
    RunProgram("pdftoppm", {"-png", "-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile", pdf, stem});
    return QImage(QString::fromStdString(stem + ".png"));
}

// The smallest rectangle that holds every pixel of the picture within `tolerance` of `colour`
// in each of red, green and blue; empty when there is none.
inline QRect AreaOf(const QImage& picture, QColor colour, int tolerance = 40) {
    QRect area;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

// A page of a data sheet written for a test.
struct SheetPage {
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    const char* text;
};

// Writes a PDF file whose pages have their own sizes and orientations, each
// with its text in vector type; answers the path.
inline std::string WriteSheet(const std::string& path, const std::vector<SheetPage>& pages) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(pages.front().size), pages.front().orientation, QMarginsF()));
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(QPageLayout(QPageSize(pages[i].size), pages[i].orientation, QMarginsF()));
            writer.newPage();
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(18);
        painter.setFont(font);
        painter.drawText(72, 100, QString::fromUtf8(pages[i].text));
    }
    return path;
}

}  // namespace varnel
