#pragma once

#include <pappl/pappl.h>

#include <QString>

namespace tessaryn {

// PDF documents, where the system has poppler's pdftoppm: each page is
// drawn at the printer's resolution to the size of the job's label, made
// black and white at half grey, and printed as a raster page.
class PdfDocument {
public:
    // The renderer, or empty when the system has none (then the printer
    // does not offer PDF).
    static QString renderer();
    static bool print(pappl_job_t* job, pappl_device_t* device, void* data);
};

} // namespace tessaryn
