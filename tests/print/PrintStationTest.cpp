// The window's print station: its own rules beside the job's.
#include "document/CTessarynDoc.h"
#include "platform/Folders.h"
#include "print/PrintStation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <thread>

using namespace tessaryn;

namespace {

class PrintStationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        OverrideInstallationRoot(m_root.path());
        m_doc.setDialogsEnabled(false);
        m_station = std::make_unique<PrintStation>(m_doc);
    }
    void TearDown() override
    {
        m_station.reset();
        OverrideInstallationRoot(QString());
    }

    QTemporaryDir m_root;
    CTessarynDoc m_doc;
    std::unique_ptr<PrintStation> m_station;
};

} // namespace

// The progress window is modal and asked for from many places (the job's
// threads, the pages, the menu, closing the window): one shows at a time,
// and once it has closed the next request shows it again.
TEST_F(PrintStationTest, ShowsTheProgressWindowOnceAtATime)
{
    int shown = 0;
    m_station->progressWindow = [&] {
        ++shown;
        m_station->showProgress(); // a page asks while it shows
    };
    m_station->showProgress();
    EXPECT_EQ(shown, 1);

    // A job asks from its own thread; the window answers on its own.
    std::thread([&] { m_station->job().showProgress(); }).join();
    EXPECT_EQ(shown, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 2);
}
