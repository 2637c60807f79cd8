#pragma once
// PDF documents dated by the build, not by the clock: QPdfWriter writes the
// moment of writing as a document's creation date, which would make every
// build's documents differ.
#include <string>

namespace varnel::demo {

// Sets the creation date of the PDF file that QPdfWriter finished at `path`
// to BuildDate(), in place and in as many bytes as before, so the file's
// table of object offsets stays true. Throws when the file holds no creation
// date of QPdfWriter's form.
void SetPdfCreationDate(const std::string& path);

}  // namespace varnel::demo
