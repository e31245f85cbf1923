// kqltotessaryn: CUPS filter from label files (application/vnd.tessaryn-label)
// to the label stream of the tessaryn backend.
//
//   kqltotessaryn job-id user title copies options [file]

#include "cups/KqlFilterProgram.h"
#include "cups/KqlLabelFilter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    return tessaryn::RunKqlFilterProgram(
        argc, argv, [](const QString& path, const tessaryn::QueueOptions& options, int copies, tessaryn::CupsStatus& status) {
            return tessaryn::KqlLabelFilter(status).run(path, stdout, options, copies);
        });
}
