#pragma once

namespace tessaryn {

// Receives what the serial link reads, on the link's reader thread.
class CCommDataArrival {
public:
    virtual ~CCommDataArrival() = default;
    virtual void dataArrived(int unused, const char* bytes, int count) = 0;
    // The device vanished (unplugged, powered off, the other end closed).
    virtual void deviceGone() = 0;
};

} // namespace tessaryn
