#include "print/PrintTimings.h"

#include "platform/Settings.h"

#include <algorithm>

namespace tessaryn {

namespace {

int configNumber(const char* key, int defaultValue, int minimum)
{
    bool ok = false;
    const int value = ReadConfig(QString::fromLatin1(key), QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok ? std::max(value, minimum) : defaultValue;
}

} // namespace

PrintTimings PrintTimings::fromConfig()
{
    PrintTimings timings;
    timings.blockWidth = configNumber("blockWidth", 1360, 1);
    timings.warningLengthMm = configNumber("warninglength", 0, 0);
    timings.sleepBeforePrint = configNumber("sleepBeforePrint", 500, 0);
    timings.sleepBeforeZZ = configNumber("sleepBeforeZZ", 350, 0);
    return timings;
}

PrintTimings PrintTimings::immediate()
{
    PrintTimings t;
    t.sleepBeforePrint = 0;
    t.sleepBeforeZZ = 0;
    t.identifyWait = 1000;
    t.cassettePause = 0;
    t.cassetteWait = 1000;
    t.cassetteTries = 2;
    t.blockReplyWait = 3000;
    t.blockWritePause = 0;
    t.blockWriteTries = 3;
    t.cutWait = 1000;
    t.feedWait = 1000;
    t.afterFeedReply = 0;
    t.afterFeed = 0;
    t.commandRetryPause = 0;
    t.commandRetryTries = 3;
    t.beforeBlankFeed = 0;
    t.beforeFinalCut = 0;
    t.afterFinalCut = 0;
    t.pollStep = 10;
    t.startSenderDelay = 0;
    t.discoverySettle = 0;
    t.writeTimeout = 3000;
    t.feedCommandPause = 0;
    t.keepAlivePause = 0;
    return t;
}

} // namespace tessaryn
