// Bytes from the printer: framed into replies across several deliveries,
// and each reply read as the protocol reads cassette and tape answers.
#include "print/PrinterProtocol.h"
#include "print/ReplyStore.h"

#include <cstddef>
#include <cstdint>

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReplyStore store;
    size_t at = 0;
    while (at < size) {
        // The first byte of each piece says how long the delivery is.
        const size_t length = std::min<size_t>(size - at - 1, data[at]);
        const char* bytes = reinterpret_cast<const char*>(data + at + 1);
        store.prepareForCommand();
        for (const QByteArray& reply : store.deliver(bytes, int(length), 0)) {
            (void)PrinterProtocol::tapeLength(reply);
            if (reply.size() > 4)
                (void)PrinterProtocol::widthFromCode(static_cast<unsigned char>(reply.at(4)));
        }
        (void)store.waitForDelivery(0);
        for (int i = 0; i < store.replyCount(); ++i)
            (void)store.slot(i);
        at += length + 1;
    }
    return 0;
}
