#pragma once

#include "print/PrintTimings.h"

#include <QtGlobal>

namespace tessaryn {

// How long a serial job takes, step by step as the sender runs it. The
// sender makes its pauses one after another and waits for the printer's
// answer to each command before the next pause, so pauses never overlap
// with the link or the head. Within a raster block the head starts printing
// as the first bytes arrive, so the link and the head overlap and the block
// takes as long as the slower of the two; the printer answers once the
// block is printed. At the job's end the tape is fed out while the sender
// waits after the printer's answer.
class JobTimeline {
public:
    // The link's speed (11 bits a byte) and the head's pace.
    JobTimeline(const PrintTimings& timings, int dotsPerMm, int baud, double headMmPerSecond);

    // The port opened and left to settle, the first cassette question and
    // the sender's start.
    void jobStart();
    // One raster block of `bytes` with `lines` dot lines: the cassette
    // check, the pauses before it, the block and the printer's answer.
    void rasterBlock(qint64 bytes, int lines);
    // A cut between labels: the cassette check, the pause before it and
    // the cut command.
    void cut();
    // The end of a job without automatic cut: the feed command, the waits
    // after its answer and the tape fed out meanwhile (`feedLines`).
    void feedOut(int feedLines);
    // The end of a job with automatic cut: blank tape (`bytes`, `lines`)
    // carries the last label past the cutter, then the final cut.
    void blankFeedAndCut(qint64 bytes, int lines);

    // Adds `times` repetitions of `other` (labels worked out from the
    // average of those measured).
    void add(const JobTimeline& other, double times);

    // The wall time of the steps so far.
    double seconds() const { return m_seconds; }
    // What the raster commands take on the link, what the head takes to
    // print and feed, and every pause the sender makes: each alone,
    // whether or not it overlaps another.
    double linkSeconds() const { return m_linkSeconds; }
    double headSeconds() const { return m_headSeconds; }
    double waitSeconds() const { return m_waitSeconds; }

    // Reply sizes, in bytes: a cassette status, one progress report (sent
    // for every 100 lines printed), the answer to a cut or a feed.
    static constexpr int kStatusReplyBytes = 13;
    static constexpr int kProgressReplyBytes = 6;
    static constexpr int kProgressLines = 100;
    static constexpr int kShortReplyBytes = 6;
    static constexpr int kShortCommandBytes = 5; // "{DS|}", "{XT|}", "{ZZ|}"

private:
    void pause(int ms);
    // A short command and its answer on the link.
    void exchange(int outBytes, int inBytes);
    double linkTime(qint64 bytes) const;
    double headTime(qint64 lines) const;
    // A raster command on the link while the head prints it, and the
    // printer's answer once it is done.
    void transfer(qint64 bytes, int lines, int replyBytes);
    void cassetteCheck();

    PrintTimings m_timings;
    int m_dotsPerMm;
    int m_baud;
    double m_headMmPerSecond;
    double m_seconds = 0;
    double m_linkSeconds = 0;
    double m_headSeconds = 0;
    double m_waitSeconds = 0;
};

} // namespace tessaryn
