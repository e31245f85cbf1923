#include "printerapp/LabelPrinterDriver.h"

#include "cups/DeviceUri.h"
#include "printerapp/JobOrder.h"
#include "printerapp/LabelJob.h"
#include "printerapp/LabelMedia.h"
#include "printerapp/LabelPrinter.h"
#include "printerapp/PrinterIcon.h"
#include "printerapp/PrinterAppSystem.h"
#include "printerapp/PrinterPorts.h"

#include <QFile>

#include <cstring>
#include <string>
#include <vector>

namespace tessaryn {

namespace {

constexpr const char* kLabelFileFormat = LabelPrinterDriver::kFormat;
constexpr int kMarginHundredthsMm = 1;

pappl_pr_driver_t g_drivers[] = {
    {const_cast<char*>(LabelPrinterDriver::kName), const_cast<char*>("Tessaryn serial label printer"), nullptr,
     nullptr},
};

// The media names live as long as the program: the driver data points at them.
const std::vector<std::string>& mediaNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const QString& name : LabelMedia::supportedSizes())
            list.push_back(name.toStdString());
        return list;
    }();
    return names;
}

LabelJob* jobOf(pappl_job_t* job)
{
    return static_cast<LabelJob*>(papplJobGetData(job));
}

// The driver's raster interface serves raster documents a client streams.
bool startJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*)
{
    auto* labels = new LabelJob(job, papplJobGetPrinter(job));
    labels->beginPages(options->header);
    papplJobSetData(job, labels);
    return true;
}

bool startPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned)
{
    return jobOf(job)->startPage(options->header);
}

bool writeLine(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned, const unsigned char* line)
{
    return jobOf(job)->writeLine(line);
}

bool endPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned)
{
    return jobOf(job)->endPage();
}

bool endJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*)
{
    LabelJob* labels = jobOf(job);
    papplJobSetData(job, nullptr);
    // Raster streams carry one copy of each page; pictures the framework
    // renders come with every copy already made.
    const char* format = papplJobGetFormat(job);
    const bool streamed = format && (!std::strcmp(format, "image/pwg-raster") || !std::strcmp(format, "image/urf"));
    const bool printed = labels->finishRaster(LabelJob::optionsOf(*options), streamed ? options->copies : 1);
    delete labels;
    return printed;
}

} // namespace

pappl_pr_driver_t* LabelPrinterDriver::drivers()
{
    return g_drivers;
}

int LabelPrinterDriver::driverCount()
{
    return int(sizeof g_drivers / sizeof g_drivers[0]);
}

const char* LabelPrinterDriver::autoAdd(const char*, const char* deviceUri, const char*, void*)
{
    return deviceUri && DeviceUri::parse(QString::fromUtf8(deviceUri)) ? kName : nullptr;
}

bool LabelPrinterDriver::setUp(pappl_system_t* system, const char* driverName, const char* deviceUri, const char*,
                               pappl_pr_driver_data_t* data, ipp_t** attrs, void*)
{
    if (!driverName || std::strcmp(driverName, kName) || !deviceUri)
        return false;
    // Our printers are reached only through our own scheme: the framework
    // would otherwise open any device it knows (a file, a network socket)
    // for the job, though nothing of ours is ever written to it.
    if (!DeviceUri::parse(QString::fromUtf8(deviceUri)))
        return false;
    // One printer a port. Printers the server had when it stopped come
    // back as they were, so a state file from before this rule loses none.
    if (papplSystemIsRunning(system)) {
        const QString holder = PrinterPorts::printerOn(system, QString::fromUtf8(deviceUri));
        if (!holder.isEmpty()) {
            papplLog(system, PAPPL_LOGLEVEL_ERROR, "%s",
                     PrinterPorts::sharedMessage(QString::fromUtf8(deviceUri), holder).toUtf8().constData());
            // The add command names the printer from the saved state, which
            // the server otherwise writes a moment later.
            PrinterAppSystem::saveState(system);
            return false;
        }
    }

    data->extension = new LabelPrinter(QString::fromUtf8(deviceUri));
    data->delete_cb = &LabelPrinter::deleteExtension;
    data->status_cb = &LabelPrinter::statusCallback;
    data->rstartjob_cb = &startJob;
    data->rstartpage_cb = &startPage;
    data->rwriteline_cb = &writeLine;
    data->rendpage_cb = &endPage;
    data->rendjob_cb = &endJob;

    papplCopyString(data->make_and_model, "Tessaryn RM6420 label printer", sizeof data->make_and_model);
    // Our own picture of the printer on the web pages and in clients.
    for (int i = 0; i < 3; ++i) {
        const QByteArray& icon = PrinterIcon::png(PrinterIcon::kSizes[i]);
        data->icons[i].filename[0] = '\0';
        data->icons[i].data = icon.constData();
        data->icons[i].datalen = size_t(icon.size());
    }
    data->format = kLabelFileFormat;
    data->ppm = 10;
    data->kind = PAPPL_KIND_LABEL;
    data->has_supplies = true;
    data->color_supported = PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_MONOCHROME;
    data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
    data->content_default = PAPPL_CONTENT_AUTO;
    data->quality_default = IPP_QUALITY_NORMAL;
    // A picture smaller than the label prints at its size, a bigger one is
    // shrunk to fit: never cropped, as filling the borderless label would.
    data->scaling_default = PAPPL_SCALING_AUTO_FIT;
    data->raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;
    // The framework's label header stays grey, so that a client's grey page
    // reaches the driver with its own header, checked against the label
    // before a line is read (LabelJob::startPage); pages become black and
    // white in our code.
    data->force_raster_type = PAPPL_PWG_RASTER_TYPE_NONE;
    data->duplex = PAPPL_DUPLEX_NONE;
    data->sides_supported = PAPPL_SIDES_ONE_SIDED;
    data->sides_default = PAPPL_SIDES_ONE_SIDED;
    data->finishings = PAPPL_FINISHINGS_TRIM; // the cutter
    data->num_resolution = 1;
    data->x_resolution[0] = data->y_resolution[0] = LabelMedia::kDotsPerInch;
    data->x_default = data->y_default = LabelMedia::kDotsPerInch;
    // Barcodes and text want clean edges: grey becomes black or white at
    // half way; photos keep the framework's dither.
    for (auto& row : data->gdither)
        std::memset(row, 127, sizeof row);
    for (auto& row : data->pdither)
        std::memset(row, 127, sizeof row);

    // The tape prints edge to edge, but is offered with margins of 0.01 mm:
    // a driverless queue names sizes without margins "borderless" ones and
    // then keeps a default page size the printer does not list (falling
    // back to a sheet of paper it shrinks onto the label), while with these
    // it makes the label's size its default. A hundredth of a millimetre is
    // no dot at 203 dpi.
    data->borderless = false;
    data->left_right = kMarginHundredthsMm;
    data->bottom_top = kMarginHundredthsMm;
    const std::vector<std::string>& media = mediaNames();
    data->num_media = 0;
    for (const std::string& name : media) {
        if (data->num_media < PAPPL_MAX_MEDIA)
            data->media[data->num_media++] = name.c_str();
    }
    data->num_source = 1;
    data->source[0] = LabelMedia::kSource;
    data->num_type = 2;
    data->type[0] = LabelMedia::kTypeTape;
    data->type[1] = LabelMedia::kTypeHeatShrink;
    data->tracking_supported = PAPPL_MEDIA_TRACKING_CONTINUOUS;

    pappl_media_col_t& media0 = data->media_default;
    std::memset(&media0, 0, sizeof media0);
    const QByteArray name = LabelMedia::sizeName(LabelMedia::kDefaultLengthMm, 12).toLatin1();
    papplCopyString(media0.size_name, name.constData(), sizeof media0.size_name);
    media0.size_width = LabelMedia::kDefaultLengthMm * 100;
    media0.size_length = 12 * 100;
    papplCopyString(media0.source, LabelMedia::kSource, sizeof media0.source);
    papplCopyString(media0.type, LabelMedia::kTypeTape, sizeof media0.type);
    media0.tracking = PAPPL_MEDIA_TRACKING_CONTINUOUS;
    media0.left_margin = media0.right_margin = kMarginHundredthsMm;
    media0.top_margin = media0.bottom_margin = kMarginHundredthsMm;
    data->media_ready[0] = media0;

    // Mirror and cut as the printer's own options, off unless asked for.
    data->num_vendor = 2;
    data->vendor[0] = LabelMedia::kMirrorOption;
    data->vendor[1] = LabelMedia::kCutOption;
    *attrs = ippNew();
    for (const char* option : {LabelMedia::kMirrorOption, LabelMedia::kCutOption}) {
        ippAddBoolean(*attrs, IPP_TAG_PRINTER, (std::string(option) + "-supported").c_str(), 1);
        ippAddBoolean(*attrs, IPP_TAG_PRINTER, (std::string(option) + "-default").c_str(), 0);
    }
    return true;
}

bool LabelPrinterDriver::printLabelFile(pappl_job_t* job, pappl_device_t*, void*)
{
    JobOrder turn(job);
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 1, false);
    if (!options)
        return false;
    LabelJob labels(job, papplJobGetPrinter(job));
    const bool printed =
        labels.printLabelFile(QString::fromUtf8(papplJobGetFilename(job)), LabelJob::optionsOf(*options), options->copies);
    papplJobDeletePrintOptions(options);
    return printed;
}

const char* LabelPrinterDriver::detectFormat(const unsigned char* header, size_t size, void*)
{
    static const char kSqlite[] = "SQLite format 3";
    if (size >= sizeof kSqlite && !std::memcmp(header, kSqlite, sizeof kSqlite))
        return kLabelFileFormat;
    return nullptr;
}

} // namespace tessaryn
