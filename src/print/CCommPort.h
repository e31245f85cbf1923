#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace tessaryn {

class CCommDataArrival;

// The serial link to the label printer: 115200 baud, 8 data bits, odd
// parity, raw bytes, exclusive use. A reader thread hands every chunk it
// reads to the data-arrival callback.
class CCommPort {
public:
    static constexpr int kReceiveBuffer = 1024;

    CCommPort() = default;
    ~CCommPort();
    CCommPort(const CCommPort&) = delete;
    CCommPort& operator=(const CCommPort&) = delete;

    void setDataArrival(CCommDataArrival* callback) { m_callback = callback; }
    void setPortPath(const QString& path) { m_path = path; }
    QString portPath() const { return m_path; }

    // Opens and configures the port and starts the reader. False when the
    // path cannot be opened or is not a terminal that takes the settings.
    bool open();
    bool isOpen() const { return m_open; }
    // True once the reader saw the device disappear; the link must be closed.
    bool lost() const { return m_lost; }
    // Writes all bytes, waiting up to `timeoutMs` for the device to take
    // them. False when the link is not open or the write fails.
    bool write(const QByteArray& bytes, int timeoutMs = 15000);
    // Stops the reader, drops unsent output and closes the device. Closing a
    // link that is not open does nothing.
    void close();

private:
    void readerLoop();

    QString m_path;
    CCommDataArrival* m_callback = nullptr;
    int m_fd = -1;
    int m_wakeFd = -1;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_lost{false};
    std::thread m_reader;
    std::mutex m_writeMutex;
};

} // namespace tessaryn
