/*
 * Returns the held modifiers from an installed source when one is set, otherwise from the GUI
 * application, otherwise none.
 */
#include "objects/KeyboardModifiers.h"

#include <QGuiApplication>
#include <QMutex>

namespace tessaryn {

namespace {
QMutex g_mutex;
std::function<Qt::KeyboardModifiers()> g_source;
} // namespace

Qt::KeyboardModifiers currentModifiers()
{
    {
        QMutexLocker lock(&g_mutex);
        // The source runs under the lock, so it must not call setModifierSource itself.
        if (g_source)
            return g_source();
    }
    // A plain QCoreApplication, or no application at all, gives NoModifier.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::queryKeyboardModifiers();
    return Qt::NoModifier;
}

void setModifierSource(std::function<Qt::KeyboardModifiers()> source)
{
    QMutexLocker lock(&g_mutex);
    g_source = std::move(source);
}

} // namespace tessaryn
