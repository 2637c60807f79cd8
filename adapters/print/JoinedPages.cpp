#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

#include "adapters/print/CupsPrintJobs.h"

namespace varnel {

namespace {

// A PDF document read from memory; `bytes` must outlive it and every
// document its pages are copied into, which reads them when it is written.
std::unique_ptr<QPDF> Read(const std::string& bytes, const char* name) {
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    document->processMemoryFile(name, bytes.data(), bytes.size());
    return document;
}

// Adds the pages of `from` to `into`, `copies` times.
void AddPages(QPDFPageDocumentHelper& into, QPDF& from, int copies, bool collate) {
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(from).getAllPages();
    // A page added twice is copied again, so each copy is a page of its own.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (const QPDFPageObjectHelper& page : pages) into.addPage(page, false);
    } else {
        for (const QPDFPageObjectHelper& page : pages)
            for (int c = 0; c < copies; ++c) into.addPage(page, false);
    }
}

}  // namespace

std::string JoinedPages(const std::string& before, const std::string& pdf, int copies, bool collate) {
    try {
        QPDF out;
        out.setSuppressWarnings(true);
        out.emptyPDF();
        QPDFPageDocumentHelper pages(out);
        std::unique_ptr<QPDF> earlier;
        if (!before.empty()) {
            earlier = Read(before, "the pages printed before");
            AddPages(pages, *earlier, 1, true);
        }
        std::unique_ptr<QPDF> document = Read(pdf, "the document");
        AddPages(pages, *document, copies, collate);
        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception& e) {
        throw PrintFailure(std::string("The document could not be read as a PDF document: ") + e.what());
    }
}

}  // namespace varnel
