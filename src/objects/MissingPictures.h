#pragma once

#include <QString>

#include <functional>
#include <mutex>
#include <utility>

namespace tessaryn {

// What printing does where a label's picture cannot be found. The designer
// prints a note in its place (its preflight check warns of it first); a
// printer that serves others (the printer application) sets a handler for
// the length of a job: then nothing prints in the picture's place and the
// handler hears of it, to say so in the job's message.
class MissingPictures {
public:
    using Handler = std::function<void(const QString& picture)>;

    // Set for a job, cleared (an empty handler) after it.
    static void setHandler(Handler handler)
    {
        std::lock_guard lock(mutex());
        handler_() = std::move(handler);
    }

    // Called while printing where `picture` is missing: true when a handler
    // took it and nothing is to be printed in its place.
    static bool report(const QString& picture)
    {
        std::lock_guard lock(mutex());
        if (!handler_())
            return false;
        handler_()(picture);
        return true;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static Handler& handler_()
    {
        static Handler h;
        return h;
    }
};

} // namespace tessaryn
