#include "printerapp/JobOrder.h"

#include <algorithm>
#include <vector>

namespace tessaryn {

namespace {

struct Waiting {
    std::vector<int> pending;
    std::vector<int> heldBack;
};

// A job this order held back: held without a hold-until of its own, with its
// document (a job that waits for its document is held too, without one).
bool isHeldBack(pappl_job_t* job)
{
    return papplJobGetState(job) == IPP_JSTATE_HELD && papplJobGetFilename(job)
           && !(papplJobGetReasons(job) & PAPPL_JREASON_JOB_HOLD_UNTIL_SPECIFIED);
}

void collect(pappl_job_t* job, void* data)
{
    auto* waiting = static_cast<Waiting*>(data);
    if (papplJobGetState(job) == IPP_JSTATE_PENDING)
        waiting->pending.push_back(papplJobGetID(job));
    else if (isHeldBack(job))
        waiting->heldBack.push_back(papplJobGetID(job));
}

Waiting waitingJobs(pappl_printer_t* printer)
{
    Waiting waiting;
    // A printer that holds new jobs holds them for a person to release.
    if (papplPrinterIsHoldingNewJobs(printer))
        return waiting;
    papplPrinterIterateActiveJobs(printer, &collect, &waiting, 1, 0);
    return waiting;
}

} // namespace

JobOrder::JobOrder(pappl_job_t* job)
    : m_printer(papplJobGetPrinter(job))
{
    releaseHeldBack(m_printer);
}

JobOrder::~JobOrder()
{
    holdBackAllButOldest(m_printer);
}

void JobOrder::releaseHeldBack(pappl_printer_t* printer)
{
    for (const int id : waitingJobs(printer).heldBack) {
        if (pappl_job_t* job = papplPrinterFindJob(printer, id); job && isHeldBack(job))
            papplJobRelease(job, nullptr);
    }
}

void JobOrder::holdBackAllButOldest(pappl_printer_t* printer)
{
    Waiting waiting = waitingJobs(printer);
    std::vector<int> all = waiting.pending;
    all.insert(all.end(), waiting.heldBack.begin(), waiting.heldBack.end());
    if (all.empty())
        return;
    const int oldest = *std::min_element(all.begin(), all.end());
    for (const int id : waiting.pending) {
        if (id == oldest)
            continue;
        if (pappl_job_t* job = papplPrinterFindJob(printer, id))
            papplJobHold(job, nullptr, nullptr, 0);
    }
    if (std::find(waiting.heldBack.begin(), waiting.heldBack.end(), oldest) != waiting.heldBack.end()) {
        if (pappl_job_t* job = papplPrinterFindJob(printer, oldest); job && isHeldBack(job))
            papplJobRelease(job, nullptr);
    }
}

void JobOrder::restore(pappl_system_t* system)
{
    papplSystemIteratePrinters(
        system,
        [](pappl_printer_t* printer, void*) {
            // Every waiting job is held back, then the oldest is let go:
            // releasing it is what has the framework start it.
            Waiting waiting = waitingJobs(printer);
            for (const int id : waiting.pending) {
                if (pappl_job_t* job = papplPrinterFindJob(printer, id))
                    papplJobHold(job, nullptr, nullptr, 0);
            }
            waiting.heldBack.insert(waiting.heldBack.end(), waiting.pending.begin(), waiting.pending.end());
            if (waiting.heldBack.empty())
                return;
            const int oldest = *std::min_element(waiting.heldBack.begin(), waiting.heldBack.end());
            if (pappl_job_t* job = papplPrinterFindJob(printer, oldest); job && isHeldBack(job))
                papplJobRelease(job, nullptr);
        },
        nullptr);
}

} // namespace tessaryn
