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
        const std::vector<QByteArray> replies = store.deliver(bytes, int(length), 0);
        for (const QByteArray& reply : replies) {
            (void)PrinterProtocol::tapeLength(reply);
            if (reply.size() > 4)
                (void)PrinterProtocol::widthFromCode(static_cast<unsigned char>(reply.at(4)));
        }
        // Taken only when this piece completed a reply: waiting for one that
        // cannot come would only sleep in the kernel, however short the wait.
        if (!replies.empty()) {
            const auto taken = store.waitForDelivery(0);
            if (!taken || taken->size() != replies.size())
                __builtin_trap(); // the waiting step gets exactly the replies delivered
        }
        for (int i = 0; i < store.replyCount(); ++i)
            (void)store.slot(i);
        at += length + 1;
    }
    return 0;
}
