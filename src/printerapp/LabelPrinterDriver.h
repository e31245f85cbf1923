#pragma once

#include <pappl/pappl.h>

namespace tessaryn {

// The one driver of the printer application: the serial label printer,
// described from what it can do (203 dpi, 1-bit, label sizes for each
// cassette, heat-shrink tube, cutter, mirror) and driven by LabelJob.
class LabelPrinterDriver {
public:
    static constexpr const char* kName = "tessaryn";
    // The driver's own document format: label files.
    static constexpr const char* kFormat = "application/vnd.tessaryn-label";

    static pappl_pr_driver_t* drivers();
    static int driverCount();

    // "-m auto": our driver for a printer on our own device scheme.
    static const char* autoAdd(const char* deviceInfo, const char* deviceUri, const char* deviceId, void* data);
    static bool setUp(pappl_system_t* system, const char* driverName, const char* deviceUri, const char* deviceId,
                      pappl_pr_driver_data_t* data, ipp_t** attrs, void* context);
    // Label files as documents: every record printed.
    static bool printLabelFile(pappl_job_t* job, pappl_device_t* device, void* data);
    // Recognises a label file among documents sent without a format.
    static const char* detectFormat(const unsigned char* header, size_t size, void* data);
};

} // namespace tessaryn
