#pragma once

namespace tessaryn {

// The record the view previews bound objects with. Back to 0 whenever the
// records are loaded again.
class PreviewIndex {
public:
    int current() const { return m_index; }
    void reset() { m_index = 0; }

    // Makes `index` current when it names a loaded record; true when it
    // changed (the view then redraws). The current index, a negative one and
    // one at or past `dataCount` change nothing.
    bool SetPreviewIndex(int index, int dataCount);

private:
    int m_index = 0;
};

} // namespace tessaryn
