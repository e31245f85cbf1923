#pragma once

namespace tessaryn {

// While one lives, drawing on this thread is for a printer that takes black
// and white dots of its own size (a system printer's queue): text is drawn
// without grey edges, and barcode modules take whole dots however the
// label's dots map to the printer's (see BarcodePainter).
class DeviceDrawing {
public:
    DeviceDrawing();
    ~DeviceDrawing();
    DeviceDrawing(const DeviceDrawing&) = delete;
    DeviceDrawing& operator=(const DeviceDrawing&) = delete;

    static bool active();

private:
    bool m_previous;
};

} // namespace tessaryn
