#include "cups/DeviceUri.h"

#include <gtest/gtest.h>

using namespace tessaryn;

TEST(DeviceUri, NamesAPortOrAsksForDiscovery)
{
    struct Row {
        int line;
        const char* uri;
        bool valid;
        bool automatic;
        const char* port;
    };
    const Row rows[] = {
        {__LINE__, "tessaryn://auto", true, true, ""},
        {__LINE__, "tessaryn:/dev/ttyUSB0", true, false, "/dev/ttyUSB0"},
        {__LINE__, "tessaryn:///dev/ttyACM1", true, false, "/dev/ttyACM1"},
        {__LINE__, "tessaryn:/tmp/my%20printer", true, false, "/tmp/my printer"},
        {__LINE__, "tessaryn://nowhere", false, false, ""},
        {__LINE__, "tessaryn:ttyUSB0", false, false, ""},
        {__LINE__, "tessaryn:/dev/../etc/passwd", false, false, ""},
        {__LINE__, "tessaryn:/dev/ttyUSB0%0A", false, false, ""},
        {__LINE__, "tessaryn:/", false, false, ""},
        {__LINE__, "serial:/dev/ttyS0", false, false, ""},
        {__LINE__, "", false, false, ""},
    };
    for (const Row& row : rows) {
        const std::optional<DeviceUri> parsed = DeviceUri::parse(QString::fromUtf8(row.uri));
        // ASSERT ends the whole test at the first row whose validity is wrong, so the rows after
        // it go unchecked; EXPECT on the fields lets every field of a valid row report.
        ASSERT_EQ(parsed.has_value(), row.valid) << "line " << row.line;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->automatic, row.automatic) << "line " << row.line;
        EXPECT_EQ(parsed->port, QString::fromUtf8(row.port)) << "line " << row.line;
    }
    // What discovery writes, parsing reads back.
    const QString odd = QStringLiteral("/tmp/label printer #2");
    // The port holds a space and a '#', and parse must still give back exactly the text forPort
    // was given.
    const std::optional<DeviceUri> back = DeviceUri::parse(DeviceUri::forPort(odd));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->port, odd);
}
