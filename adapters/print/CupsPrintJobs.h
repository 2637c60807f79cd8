#pragma once
// The print system on Linux: finished PDF documents go to CUPS as jobs of
// their own (libcups) or are copied page by page into a PDF file (libqpdf,
// in memory, the file then written whole by the atomic writer). Nothing is
// drawn again on the way: a data sheet reaches the printer or the file with
// its own pages, text and vectors.
#include "ports/PrintJobs.h"

namespace varnel {

class CupsPrintJobs : public PrintJobs {
public:
    void Submit(const std::string& pdf, const std::string& title, const PrintSettings& settings) override;
};

// The pages of a PDF file's document `pdf`, `copies` times (collated: the
// whole document after itself, else each page its copies times in a row),
// after the pages of `before` when it is not empty, as one PDF document.
// Throws PrintFailure when a document is no PDF.
std::string JoinedPages(const std::string& before, const std::string& pdf, int copies, bool collate);

}  // namespace varnel
