#pragma once

#include <pappl/pappl.h>

namespace tessaryn {

// Queued jobs print in the order they came. The framework starts the newest
// waiting job when a printer becomes free, so while a job prints, the jobs
// waiting behind it are pending as usual, and as it ends every waiting job
// but the oldest is held back for the moment the framework picks the next
// one; the job that starts then lets them wait as pending again. Jobs held
// back this way are held with no reason of their own and have their
// document; jobs a person held or that still wait for their document are
// never touched.
class JobOrder {
public:
    // A job's turn, for the length of its filter: releases the jobs held
    // back when it was picked, and holds back all but the oldest as it ends.
    explicit JobOrder(pappl_job_t* job);
    ~JobOrder();
    JobOrder(const JobOrder&) = delete;
    JobOrder& operator=(const JobOrder&) = delete;

    // Once the server runs after a start: the oldest waiting job of each
    // printer goes first.
    static void restore(pappl_system_t* system);

private:
    static void releaseHeldBack(pappl_printer_t* printer);
    static void holdBackAllButOldest(pappl_printer_t* printer);

    pappl_printer_t* m_printer;
};

} // namespace tessaryn
