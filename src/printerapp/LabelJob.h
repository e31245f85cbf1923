#pragma once

#include "cups/QueueOptions.h"

#include <pappl/pappl.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <functional>

namespace tessaryn {

class JobStatus;

// One job of the printer application. A document becomes labels the way the
// print queue makes them — raster pages through the queue's raster filter,
// label files through its label-file filter, every record — and the labels
// are printed by the backend's job code: the cassette check, one job at a
// time on the port, cut, heat-shrink and mirror, cancel. A job that needs a
// person (no cassette, one too narrow, too little tape) or a printer that
// is off waits, its reason shown, and goes on by itself once the printer is
// ready; a job the printer lost half way stops.
class LabelJob {
public:
    LabelJob(pappl_job_t* job, pappl_printer_t* printer);
    ~LabelJob();
    LabelJob(const LabelJob&) = delete;
    LabelJob& operator=(const LabelJob&) = delete;

    // The program a printer's jobs are journaled as: the printer's name
    // keeps each printer's jobs apart.
    static QString journalProgram(const QString& printerName);

    // The job's choices among the printer's options.
    static QueueOptions optionsOf(const pappl_pr_options_t& options);

    // A 1-bit page header for the label `media` describes: what the
    // printer prints, one bit a dot, set for black.
    static cups_page_header2_t bitmapHeader(const cups_page_header2_t& media);
    // Why a client's page cannot be printed on the label `media` describes
    // (too large for it or the print head, another resolution); empty when
    // it fits.
    static QString pageProblem(const cups_page_header2_t& page, const cups_page_header2_t& media);

    // Raster documents a client streams, a page at a time, as the framework
    // hands them over. `media` is the header the framework made for the
    // job's label; a page header that differs from it is the client's own
    // grey page and is checked before any of its lines is read, and the
    // framework's header becomes the 1-bit label it fills for 1-bit pages.
    void beginPages(const cups_page_header2_t& media);
    bool startPage(cups_page_header2_t& header);
    bool writeLine(const unsigned char* line);
    bool endPage();
    // A page our own filters drew: grey, as large as `header` (a 1-bit
    // header) says; darker than half is black.
    bool addPage(const QImage& grey, const cups_page_header2_t& header);
    // Prints the pages collected; `copies` as the job asked.
    bool finishRaster(const QueueOptions& options, int copies);

    // A label file: every record, `copies` times.
    bool printLabelFile(const QString& path, const QueueOptions& options, int copies);

private:
    // A filter writes the job's labels (in the printer's own stream) into
    // the file it is given; 0 when it did.
    using Filter = std::function<int(JobStatus& status, std::FILE* labels)>;
    // Runs the filter, then prints what it wrote.
    bool filterAndPrint(const Filter& filter, int copies);
    bool print(std::FILE* labels, int copies);
    bool writePageHeader(const cups_page_header2_t& header);
    // Ends the job with `reason` as its message: the document cannot print.
    void refuse(const QString& reason);

    pappl_job_t* m_job;
    pappl_printer_t* m_printer;
    std::FILE* m_raster = nullptr; // the pages as a raster stream
    void* m_writer = nullptr;      // cups_raster_t writing to m_raster
    cups_page_header2_t m_header{};
    cups_page_header2_t m_media{};
    bool m_checksPages = false;
    int m_pages = 0;
    bool m_failed = false;
    bool m_refused = false; // a page was refused, its reason is the job's message
};

} // namespace tessaryn
