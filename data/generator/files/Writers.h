#pragma once
// The writers of the demo data folder, one per topic, and the one table that lists them.
// A new kind of file joins the folder by a source file with its writer function and one row
// in the table of Writers.cpp.
#include <string>
#include <vector>

#include "data/generator/DemoContext.h"

namespace varnel::demo {

struct Writer {
    const char* name;
    bool file;  // writes pictures, documents or sounds (left out with --no-files)
    void (*write)(const DemoContext&);
};

// The writers in the order they run.
const std::vector<Writer>& Writers();

// Runs every writer (the file writers only when `files` is set). The files written are listed
// in ".demo-files" of the data folder; a file that an earlier run listed and this run no
// longer writes is removed, so the folder holds what this run made (and the static files).
void GenerateDemoData(const DemoContext& context, bool files);

// Topic writers (each in a source file of its own).
void WriteItemPictures(const DemoContext& c);      // www/tpimages, www/pimages, www/tgimages
void WritePhotos(const DemoContext& c);            // glossary and pattern photographs in www/pimages
void WriteSwatches(const DemoContext& c);          // www/tile, www/window
void WriteSelectorPictures(const DemoContext& c);  // pictures/pselector, pictures/WhyVarnel, selector backgrounds
void WritePageGraphics(const DemoContext& c);      // www/images: buttons and skins the pages name
void WriteDocuments(const DemoContext& c);         // www/pdfs, www/pdfhtml, www/Serviceparts/pdfthumbnails
void WriteDocumentPagePictures(const DemoContext& c);  // the documents page's stand-in and preview pictures
void WriteSplash(const DemoContext& c);            // pictures/splash.dib
void WriteSounds(const DemoContext& c);            // sounds/*.wav
void WriteToolbarPictures(const DemoContext& c);   // the main window's toolbar strips, toolbars, window buttons
void WriteLiterature(const DemoContext& c);        // www/pdfs: the brochures of the literature pages
void WriteColorPages(const DemoContext& c);        // www/ColorGuide.html, www/ColorChart.html

}  // namespace varnel::demo
