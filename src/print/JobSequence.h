#pragma once

namespace tessaryn {

// The passes a serial job sends for one label: every copy of its body, and
// after the last label (when there is more than one copy) its trailer line.
struct JobPass {
    int copy = 0;       // 0-based; equals the copy count for the trailer pass
    bool trailer = false;
};

// The passes of one label, produced one at a time as they are sent: a job
// of many copies never holds them all.
class JobSequence {
public:
    JobSequence(int labelIndex, int pageCount, int copyCount);
    // The passes of a label of a job part: copies from `firstCopy`, and the
    // trailer after the part's last label.
    JobSequence(bool lastLabel, int copyCount, int firstCopy);

    int count() const { return m_count; }
    JobPass at(int position) const;

    class Iterator {
    public:
        Iterator(const JobSequence& sequence, int position)
            : m_sequence(sequence)
            , m_position(position)
        {
        }
        JobPass operator*() const { return m_sequence.at(m_position); }
        Iterator& operator++()
        {
            ++m_position;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_position != other.m_position; }

    private:
        const JobSequence& m_sequence;
        int m_position;
    };
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, m_count); }

    static JobSequence passesFor(int labelIndex, int pageCount, int copyCount)
    {
        return JobSequence(labelIndex, pageCount, copyCount);
    }

private:
    int m_firstCopy = 0;
    int m_copyCount;
    int m_count;
};

} // namespace tessaryn
