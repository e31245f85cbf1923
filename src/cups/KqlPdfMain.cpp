// kqltopdf: CUPS filter from label files (application/vnd.tessaryn-label) to
// PDF, so that a label file prints on any queue that takes PDF (a sheet of
// labels on an office printer): every record on a page of the label's size.
//
//   kqltopdf job-id user title copies options [file]

#include "cups/KqlFilterProgram.h"
#include "cups/KqlPdfFilter.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    return tessaryn::RunKqlFilterProgram(
        argc, argv, [](const QString& path, const tessaryn::QueueOptions&, int, tessaryn::CupsStatus& status) {
            // Copies are made by the filters after this one (pdftopdf).
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly))
                return 1;
            return tessaryn::KqlPdfFilter(status).run(path, out);
        });
}
