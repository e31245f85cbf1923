#include "app/PageProcessFlags.h"

#include <gtest/gtest.h>

using namespace tessaryn;

// The panes share one page process and, drawn in software, keep the engine
// off the graphics card; what the user asked of the engine stays.
TEST(PageProcessFlags, PanesShareOneProcessAndTheUsersFlagsStay)
{
    const struct {
        int line;
        const char* given;
        bool software;
        const char* result;
    } rows[] = {
        {__LINE__, "", false, "--process-per-site --no-unsandboxed-zygote"},
        {__LINE__, "  ", false, "--process-per-site --no-unsandboxed-zygote"},
        {__LINE__, "", true, "--process-per-site --no-unsandboxed-zygote --disable-gpu"},
        {__LINE__, "--disable-gpu", false, "--disable-gpu --process-per-site --no-unsandboxed-zygote"},
        {__LINE__, "--process-per-site --disable-gpu --no-unsandboxed-zygote", true,
         "--process-per-site --disable-gpu --no-unsandboxed-zygote"},
        // A user who chose another process model, or said anything about
        // the graphics card, keeps it.
        {__LINE__, "--process-per-tab", true, "--process-per-tab --no-unsandboxed-zygote --disable-gpu"},
        {__LINE__, "--single-process", false, "--single-process --no-unsandboxed-zygote"},
        {__LINE__, "--ignore-gpu-blocklist", true, "--ignore-gpu-blocklist --process-per-site --no-unsandboxed-zygote"},
        // A longer flag that only starts like ours is not ours.
        {__LINE__, "--process-per-site-x", false, "--process-per-site-x --process-per-site --no-unsandboxed-zygote"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(PageProcessFlags(row.given, row.software), QByteArray(row.result));
    }
}
