/*
 * Owns the two translators it installs: Qt's Simplified Chinese catalogue, then QtMissingTexts.
 * apply first removes both, so a second call replaces them rather than stacking them. The
 * destructor removes whatever is still installed.
 */
#include "app/QtTranslations.h"

#include "app/QtMissingTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessaryn {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    if (m_missing)
        QCoreApplication::removeTranslator(m_missing.get());
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
}

bool QtTranslations::apply(const QString& language)
{
    if (m_missing) {
        QCoreApplication::removeTranslator(m_missing.get());
        m_missing.reset();
    }
    if (m_qt) {
        QCoreApplication::removeTranslator(m_qt.get());
        m_qt.reset();
    }
    if (language != QStringLiteral("Chinese"))
        return true;
    auto translator = std::make_unique<QTranslator>();
    // "qt" names the catalogue that pulls in qtbase and the other modules'.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Installed only after a successful load; when loading fails, both translators stay unset and
    // nothing is installed.
    QCoreApplication::installTranslator(translator.get());
    m_qt = std::move(translator);
    m_missing = std::make_unique<QtMissingTexts>();
    QCoreApplication::installTranslator(m_missing.get());
    return true;
}

} // namespace tessaryn
