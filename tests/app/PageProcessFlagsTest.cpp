#include "app/PageProcessFlags.h"

#include <gtest/gtest.h>

using namespace tessaryn;

// The panes share one page process; what the user asked of the engine stays.
TEST(PageProcessFlags, PanesShareOneProcessAndTheUsersFlagsStay)
{
    const struct {
        int line;
        const char* given;
        const char* result;
    } rows[] = {
        {__LINE__, "", "--process-per-site"},
        {__LINE__, "  ", "--process-per-site"},
        {__LINE__, "--disable-gpu", "--disable-gpu --process-per-site"},
        {__LINE__, "--process-per-site --disable-gpu", "--process-per-site --disable-gpu"},
        // A user who chose another process model keeps it.
        {__LINE__, "--process-per-tab", "--process-per-tab"},
        {__LINE__, "--single-process", "--single-process"},
        // A longer flag that only starts like ours is not ours.
        {__LINE__, "--process-per-site-x", "--process-per-site-x --process-per-site"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(PageProcessFlags(row.given), QByteArray(row.result));
    }
}
