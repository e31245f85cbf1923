#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace tessaryn {

// Makes sure one copy of the program runs per user: a lock file named
// "Mirovel" in the user's runtime folder, held for the whole run. A lock
// left by a copy that crashed is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& folder = QString());
    ~SingleInstance();

    // False when another running copy holds the lock.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace tessaryn
