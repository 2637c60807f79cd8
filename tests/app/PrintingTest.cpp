/*
 * Checks the printing helpers against FakePrinter and FakePdf: the printer offset, how PrintAt and
 * PrintLines place text, and how the PDF reader is found and used. ReaderTest builds an App whose
 * dialogs are FakeDialogs, so each message it would show can be read back from dialogs.shown.
 */
#include "app/Printing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/support/TempDir.h"
#include "app/Acrobat.h"

namespace varnel {
namespace {

// The fake driver reports 0.25 inches; when the offset is not supported, the answer is 0.
TEST(PrinterOffsetTest, InchesFromTheDriverOrZero) {
    FakePrinter p;
    EXPECT_DOUBLE_EQ(PrinterOffsetX(p), 0.25);
    p.offsetSupported = false;
    EXPECT_DOUBLE_EQ(PrinterOffsetX(p), 0.0);
}

// Zero for x and y means the current position, which after a printed line is the left edge one
// lineHeight lower; an empty font and a size of 0 keep the last ones, but bold is set on every
// call.
TEST(PrintAtTest, ZeroKeepsTheCurrentPosition) {
    FakePrinter p;
    PrintAt(p, "Title", 1440, 720, "Times New Roman", 14, true);
    PrintAt(p, "Next", 0, 0, "", 0);
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[0].x, 1440);
    EXPECT_EQ(p.lines[0].y, 720);
    EXPECT_EQ(p.lines[0].font, "Times New Roman");
    EXPECT_TRUE(p.lines[0].bold);
    EXPECT_EQ(p.lines[1].x, 0);  // the start of the next line
    EXPECT_EQ(p.lines[1].y, 720 + p.lineHeight);
    EXPECT_EQ(p.lines[1].font, "Times New Roman");  // kept
    EXPECT_EQ(p.lines[1].size, 14);
    EXPECT_FALSE(p.lines[1].bold);  // bold and italic are always set
}

// Lines are split on carriage returns only, and a trailing one adds no empty line; empty text
// prints nothing, and a "\n" stays inside its line.
TEST(PrintLinesTest, EachLineAtTheLeftPositionTheFirstAtTheTop) {
    FakePrinter p;
    PrintLines(p, "Varnel Company\r12 Mill Road\rSpringfield\r", 1440, 720, "Arial", 10);
    ASSERT_EQ(p.lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.lines[i].x, 1440);
        EXPECT_EQ(p.lines[i].y, 720 + i * p.lineHeight);
    }
    EXPECT_EQ(p.lines[2].text, "Springfield");
    PrintLines(p, "", 1, 1);
    EXPECT_EQ(p.lines.size(), 3u);
    PrintLines(p, "a\nb", 1, 1);
    EXPECT_EQ(p.lines.back().text, "a\nb");
}

// With no printer available, PrintAt throws PrintFailure to the caller.
TEST(PrintLinesTest, NoPrinterGoesToTheCaller) {
    FakePrinter p;
    p.available = false;
    EXPECT_THROW(PrintAt(p, "x", 1, 1, "", 0), PrintFailure);
}

class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() : app(Ports{&dialogs}) {
        app.settings.CDLocPath = data.path();
        app.settings.HDLocPath = data.path();
    }
    TempDir data;
    FakeDialogs dialogs;
    App app;
    FakePdf pdf;
};

TEST_F(ReaderTest, ReadyWhenTheMachineHasAReader) {
    pdf.reader = data.write("bin/viewer", "x");
    EXPECT_EQ(GetAcrobatPath(app, &pdf), pdf.reader);
    EXPECT_EQ(CheckAcrobat(app, &pdf), kReaderReady);
    EXPECT_TRUE(dialogs.shown.empty());
}

// When silent, nothing is shown; with no PDF port given, the reader is also not ready, and one
// dialog says so.
TEST_F(ReaderTest, NotReadyWithoutOneAndSaysSoUnlessSilent) {
    pdf.reader = data.path() + "/bin/gone";
    EXPECT_EQ(GetAcrobatPath(app, &pdf), "");
    EXPECT_EQ(CheckAcrobat(app, &pdf, true), kReaderNotReady);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(CheckAcrobat(app, nullptr), kReaderNotReady);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Adobe Acrobat not installed");
}

// A missing file is shown by its path unless the last argument asks for quiet; a failed print
// throws PrintFailure.
TEST_F(ReaderTest, PrintPdfReportsAMissingFileUnlessQuiet) {
    pdf.reader = data.write("bin/viewer", "x");
    PrintPDF(app, &pdf, data.path() + "/pdfs/none.pdf", true, true);
    EXPECT_TRUE(dialogs.shown.empty());
    PrintPDF(app, &pdf, data.path() + "/pdfs/none.pdf", true, false);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, data.path() + "/pdfs/none.pdf");
    EXPECT_EQ(dialogs.shown[0].title, "File not found");
    const std::string sheet = data.write("pdfs/0300-01.pdf", "%PDF-1.4");
    PrintPDF(app, &pdf, sheet, false, false);
    EXPECT_THAT(pdf.printed, ::testing::ElementsAre(sheet));
    pdf.printFails = true;
    EXPECT_THROW(PrintPDF(app, &pdf, sheet, false, false), PrintFailure);
}

}  // namespace
}  // namespace varnel
