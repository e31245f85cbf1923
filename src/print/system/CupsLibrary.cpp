#include "print/system/CupsLibrary.h"

#include <QStringList>

#include <dlfcn.h>

namespace tessaryn {

namespace {

// The library these headers describe: CUPS 2 keeps its interface under
// this name.
constexpr const char* kLibraryName = "libcups.so.2";

struct Loaded {
    CupsLibrary functions;
    QString error; // empty when every function was found
};

Loaded load()
{
    Loaded loaded;
    // Never unloaded: the pointers stay valid for the life of the program.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.error = QStringLiteral("the CUPS client library could not be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    QStringList missing;
#define TESSARYN_CUPS_RESOLVE(name)                                                                                    \
    loaded.functions.name = reinterpret_cast<decltype(loaded.functions.name)>(dlsym(handle, #name));                   \
    if (!loaded.functions.name)                                                                                        \
        missing << QStringLiteral(#name);
    TESSARYN_CUPS_FUNCTIONS(TESSARYN_CUPS_RESOLVE)
#undef TESSARYN_CUPS_RESOLVE
    if (!missing.isEmpty())
        loaded.error = QStringLiteral("the CUPS client library %1 lacks %2").arg(QLatin1String(kLibraryName), missing.join(QStringLiteral(", ")));
    return loaded;
}

} // namespace

const CupsLibrary* CupsLibrary::get(QString* why)
{
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty()) {
        if (why)
            *why = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace tessaryn
