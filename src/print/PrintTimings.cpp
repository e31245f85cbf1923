/*
 * Builds the printer conversation's timings from config.ini, or a preset for the simulator.
 * fromConfig walks a table of key, pointer-to-member and minimum, starting from the struct's
 * defaults, so each default is also the fallback for a missing or unreadable key. A parsed value
 * below its minimum is raised to that minimum rather than rejected. immediate changes only the
 * members it names: blockWidth, warningLengthMm and keepAliveInterval keep their defaults.
 */
#include "print/PrintTimings.h"

#include "platform/Settings.h"

#include <algorithm>

namespace tessaryn {

namespace {

// Reads the key with the default's text as the fallback, trims it and parses it as an integer. For
// example " 50 " gives 50, "abc" gives the default, "-5" with minimum 0 gives 0, and
// keepAliveInterval "200" gives 1000.
int configNumber(const char* key, int defaultValue, int minimum)
{
    bool ok = false;
    const int value = ReadConfig(QString::fromLatin1(key), QString::number(defaultValue)).trimmed().toInt(&ok);
    return ok ? std::max(value, minimum) : defaultValue;
}

// Every value a printer may need changed, by its config.ini key: the first
// four are the settings the program always had; the rest are the waits of
// the conversation, there for printers or links slower than usual.
struct ConfigTiming {
    const char* key;
    // A pointer to a PrintTimings member, so that one loop can fill every field; a member gets a
    // config key only through a row in the table below.
    int PrintTimings::*member;
    int minimum;
};

// Minimum 1 keeps time-outs, try counts and blockWidth from reaching 0; pauses may be 0.
constexpr ConfigTiming kConfigTimings[] = {
    {"blockWidth", &PrintTimings::blockWidth, 1},
    {"warninglength", &PrintTimings::warningLengthMm, 0},
    {"sleepBeforePrint", &PrintTimings::sleepBeforePrint, 0},
    {"sleepBeforeZZ", &PrintTimings::sleepBeforeZZ, 0},
    {"identifyWait", &PrintTimings::identifyWait, 1},
    {"cassettePause", &PrintTimings::cassettePause, 0},
    {"cassetteWait", &PrintTimings::cassetteWait, 1},
    {"cassetteTries", &PrintTimings::cassetteTries, 1},
    {"blockReplyWait", &PrintTimings::blockReplyWait, 1},
    {"blockWriteTries", &PrintTimings::blockWriteTries, 1},
    {"blockWritePause", &PrintTimings::blockWritePause, 0},
    {"cutWait", &PrintTimings::cutWait, 1},
    {"feedWait", &PrintTimings::feedWait, 1},
    {"afterFeedReply", &PrintTimings::afterFeedReply, 0},
    {"afterFeed", &PrintTimings::afterFeed, 0},
    {"commandRetryPause", &PrintTimings::commandRetryPause, 0},
    {"commandRetryTries", &PrintTimings::commandRetryTries, 1},
    {"beforeBlankFeed", &PrintTimings::beforeBlankFeed, 0},
    {"beforeFinalCut", &PrintTimings::beforeFinalCut, 0},
    {"afterFinalCut", &PrintTimings::afterFinalCut, 0},
    {"pollStep", &PrintTimings::pollStep, 1},
    {"startSenderDelay", &PrintTimings::startSenderDelay, 0},
    {"discoverySettle", &PrintTimings::discoverySettle, 0},
    {"writeTimeout", &PrintTimings::writeTimeout, 1},
    {"feedCommandPause", &PrintTimings::feedCommandPause, 0},
    {"keepAliveInterval", &PrintTimings::keepAliveInterval, 1000},
    {"keepAlivePause", &PrintTimings::keepAlivePause, 0},
};

} // namespace

PrintTimings PrintTimings::fromConfig()
{
    PrintTimings timings;
    for (const ConfigTiming& t : kConfigTimings)
        timings.*t.member = configNumber(t.key, timings.*t.member, t.minimum);
    return timings;
}

// Try counts stay at 2 or 3 rather than 0, so retry loops still make at least one attempt;
// time-outs stay at a second or more.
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
