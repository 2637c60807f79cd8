#pragma once
// Port: the print system, which takes finished PDF documents. Reports,
// records and pictures of windows are drawn into a PDF document on the
// paper of the chosen printer; product data sheets are PDF documents
// already. Either goes to the print system as it stands, never as a picture
// of itself: to a printer as a job of its own, or into the PDF file chosen
// in the print-setup dialog in the printer's place.
#include <string>

#include "ports/Printer.h"

namespace varnel {

class PrintJobs {
public:
    virtual ~PrintJobs() = default;

    // Prints one PDF document (its bytes), titled `title`, as `settings` say.
    // On a printer (the one named, else the system's default): one job with
    // their copies, collation, binding edge and paper; the pages keep their
    // own size and orientation and the print system fits them to the paper.
    // Into a PDF file: the document's pages, copies times (collated: the
    // whole document after itself; else each page its copies times in a
    // row), after the pages already in the file when `appendToFile`; the file
    // is written whole, so a failure leaves it as it was. Throws PrintFailure
    // (a missing printer: "No printer is installed."; a document that is no
    // PDF, a printer that refuses the job or a file that cannot be written:
    // what went wrong).
    virtual void Submit(const std::string& pdf, const std::string& title, const PrintSettings& settings) = 0;
};

}  // namespace varnel
