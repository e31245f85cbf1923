#pragma once

namespace tessaryn {

// Every pause, time-out and limit of the printer conversation, in
// milliseconds. The defaults are what real printers need; fromConfig() reads
// every one from config.ini under the member's name ("warninglength" for
// warningLengthMm), the default where a key is missing or not a number, and
// tests shorten them.
struct PrintTimings {
    // config.ini
    int blockWidth = 1360;
    int warningLengthMm = 0;
    int sleepBeforePrint = 500;
    int sleepBeforeZZ = 350;

    // identify, cassette, blocks, cut, feed
    int identifyWait = 2000;
    int cassettePause = 200;
    int cassetteWait = 2000;
    int cassetteTries = 5;
    int blockReplyWait = 10000;
    int blockWriteTries = 100;
    int blockWritePause = 200;
    int cutWait = 3000;
    int feedWait = 3000;
    int afterFeedReply = 1000;
    int afterFeed = 2000;
    int commandRetryPause = 100;
    int commandRetryTries = 300;
    // job end with auto cut: before the blank feed, before the cut, after it
    int beforeBlankFeed = 500;
    int beforeFinalCut = 2500;
    int afterFinalCut = 500;

    // workers
    int pollStep = 100;
    int startSenderDelay = 100;
    int discoverySettle = 500;
    int writeTimeout = 15000;
    int feedCommandPause = 500;
    int keepAliveInterval = 240000;
    int keepAlivePause = 1000;

    static PrintTimings fromConfig();
    // All pauses 0 and time-outs short: for tests and benchmarks against the
    // simulator, which answers at once.
    static PrintTimings immediate();
};

} // namespace tessaryn
