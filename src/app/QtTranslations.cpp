#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessaryn {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    if (m_qt)
        QCoreApplication::removeTranslator(m_qt.get());
}

bool QtTranslations::apply(const QString& language)
{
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
    QCoreApplication::installTranslator(translator.get());
    m_qt = std::move(translator);
    return true;
}

} // namespace tessaryn
