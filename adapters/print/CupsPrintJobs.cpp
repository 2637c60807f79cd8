/*
 * Sends a finished PDF either to a CUPS printer as one job or into a PDF file, depending on
 * whether the settings name an output file. For a printer it resolves the destination and builds
 * the job's options from the settings, letting the destination's saved options fill the rest. It
 * then creates the job and sends the PDF as one document, cancelling the job when a later step is
 * refused. For a file it joins any earlier content with the new pages through JoinedPages and
 * replaces the file whole. Each failure is thrown as a PrintFailure with a readable message.
 */
#include "adapters/print/CupsPrintJobs.h"

#include <cups/cups.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "toolbox/AtomicFile.h"

namespace varnel {

namespace {

// The IPP keywords of the binding edges.
const char* Sides(Duplex duplex) {
    // None, and any value not listed, falls through to "one-sided".
    switch (duplex) {
        case Duplex::LongEdge: return "two-sided-long-edge";
        case Duplex::ShortEdge: return "two-sided-short-edge";
        case Duplex::None: break;
    }
    return "one-sided";
}

// The options of one job, freed with it.
class Options {
public:
    ~Options() { cupsFreeOptions(count_, options_); }
    void Set(const char* name, const std::string& value) {
        // cupsAddOption replaces a same-named option and may move the array, so count_ and
        // options_ are always reassigned together.
        count_ = cupsAddOption(name, value.c_str(), count_, &options_);
    }
    // Adds an option the job does not set itself.
    void Default(const char* name, const char* value) {
        // Only names still absent are added, so the settings win as long as they are Set first.
        if (!cupsGetOption(name, count_, options_)) Set(name, value);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

std::string LastError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "the print system gave no reason";
}

void PrintOnPrinter(const std::string& pdf, const std::string& title, const PrintSettings& settings) {
    // A null name asks CUPS for the default destination.
    const char* wanted = settings.printerName.empty() ? nullptr : settings.printerName.c_str();
    std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted, nullptr));
    if (!dest) {
        if (!wanted) throw PrintFailure("No printer is installed.");
        throw PrintFailure("The printer " + settings.printerName + " cannot be found.");
    }
    const std::string printer = dest->name;

    Options job;
    // Zero or negative copies become 1.
    job.Set("copies", std::to_string(std::max(1, settings.copies)));
    job.Set("multiple-document-handling", settings.collate ? "separate-documents-collated-copies"
                                                           : "separate-documents-uncollated-copies");
    job.Set("sides", Sides(settings.duplex));
    if (settings.paperWidth > 0 && settings.paperHeight > 0) {
        // The paper by its PWG name, from its size in hundredths of a millimetre.
        const pwg_media_t* media = pwgMediaForSize(static_cast<int>(settings.paperWidth * 2540.0 / 72.0 + 0.5),
                                                   static_cast<int>(settings.paperHeight * 2540.0 / 72.0 + 0.5));
        // With no matching size no media option is sent.
        if (media && media->pwg) job.Set("media", media->pwg);
    }
    // The user's own defaults for the printer (lpoptions) fill in the rest.
    for (int i = 0; i < dest->num_options; ++i) job.Default(dest->options[i].name, dest->options[i].value);

    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), job.count(), job.options());
    if (id == 0) throw PrintFailure("The printer " + printer + " did not take the job: " + LastError());
    // The reason is read before the cancel, which would replace CUPS's last error; the failure is
    // returned for the caller to throw.
    auto refused = [&](const std::string& step) {
        const std::string reason = LastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), id, 0);
        return PrintFailure("The printer " + printer + " did not take the job (" + step + "): " + reason);
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        throw refused("starting the document");
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
        // The document is ended before throwing so the request is closed before the cancel.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
        throw refused("sending the document");
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) != IPP_STATUS_OK)
        throw refused("ending the document");
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives no earlier pages.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void PrintIntoFile(const std::string& pdf, const PrintSettings& settings) {
    const std::string before = settings.appendToFile ? ReadWhole(settings.outputFile) : std::string();
    const std::string joined =
        JoinedPages(before, pdf, std::max(1, settings.copies), settings.collate);
    // The joined document replaces the file whole, never part of it.
    if (const std::error_code error = WriteFileAtomically(settings.outputFile, joined))
        throw PrintFailure("The PDF file " + settings.outputFile + " could not be written: " + error.message() + ".");
}

}  // namespace

void CupsPrintJobs::Submit(const std::string& pdf, const std::string& title, const PrintSettings& settings) {
    if (settings.outputFile.empty()) PrintOnPrinter(pdf, title, settings);
    else PrintIntoFile(pdf, settings);
}

}  // namespace varnel
