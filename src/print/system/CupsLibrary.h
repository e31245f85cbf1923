#pragma once

#include <QString>

#include <cups/cups.h>
#include <cups/ppd.h>

namespace tessaryn {

// The functions of the CUPS client library that printing to a system queue
// uses, each named as the library names it (cupsSetServer lets a test point
// the client at a scheduler of its own).
#define TESSARYN_CUPS_FUNCTIONS(X)                                                                                    \
    X(cupsAddOption)                                                                                                   \
    X(cupsCancelJob2)                                                                                                  \
    X(cupsCreateJob)                                                                                                   \
    X(cupsDoRequest)                                                                                                   \
    X(cupsFinishDocument)                                                                                              \
    X(cupsFreeDests)                                                                                                   \
    X(cupsFreeOptions)                                                                                                 \
    X(cupsGetDest)                                                                                                     \
    X(cupsGetDests2)                                                                                                   \
    X(cupsGetPPD2)                                                                                                     \
    X(cupsLastError)                                                                                                   \
    X(cupsLastErrorString)                                                                                             \
    X(cupsSetServer)                                                                                                   \
    X(cupsStartDocument)                                                                                               \
    X(cupsUser)                                                                                                        \
    X(cupsWriteRequestData)                                                                                            \
    X(httpAssembleURIf)                                                                                                \
    X(ippAddString)                                                                                                    \
    X(ippAddStrings)                                                                                                   \
    X(ippDelete)                                                                                                       \
    X(ippFindAttribute)                                                                                                \
    X(ippGetCount)                                                                                                     \
    X(ippGetInteger)                                                                                                   \
    X(ippGetString)                                                                                                    \
    X(ippGetValueTag)                                                                                                  \
    X(ippNewRequest)                                                                                                   \
    X(ippPort)                                                                                                         \
    X(ppdClose)                                                                                                        \
    X(ppdErrorString)                                                                                                  \
    X(ppdFindAttr)                                                                                                     \
    X(ppdFindMarkedChoice)                                                                                             \
    X(ppdFindNextAttr)                                                                                                 \
    X(ppdFindOption)                                                                                                   \
    X(ppdLastError)                                                                                                    \
    X(ppdMarkDefaults)                                                                                                 \
    X(ppdOpenFile)

// The CUPS client library, loaded the first time a system queue is asked
// about or printed to. It brings a TLS stack, Kerberos and Avahi with it:
// a window that never prints to a system printer keeps all of that out of
// its memory.
struct CupsLibrary {
    // The PPD functions are the one way to read a driver's PPD that every
    // CUPS 2 has; their deprecation points at IPP-only queues, which the
    // drivers this reads are not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#define TESSARYN_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    TESSARYN_CUPS_FUNCTIONS(TESSARYN_CUPS_POINTER)
#undef TESSARYN_CUPS_POINTER
#pragma GCC diagnostic pop

    // The library, loaded on the first call; null, and in `why` what is
    // missing, when it cannot be loaded.
    static const CupsLibrary* get(QString* why = nullptr);
};

} // namespace tessaryn
