// tessaryn-make-templates ROOT: writes every shipped template into the four
// template roots under ROOT (template, template_en, template_pl8350,
// template_pl8350_en). Category folders the catalog names are written
// afresh; any other folder there (the user's own templates) is left alone.

#include "TemplateCatalog.h"
#include "TemplateWriter.h"

#include "objects/FontSubstitutions.h"
#include "platform/RuntimeFolder.h"
#include "platform/Settings.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

using namespace tessaryn;
using namespace tessaryn::templates;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeFolder();
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaryn-make-templates ROOT\n");
        return 2;
    }
    SetCachedLanguage(QStringLiteral("Chinese"));
    installFontSubstitutions();
    const QString root = QString::fromLocal8Bit(argv[1]);
    const std::vector<ShippedTemplate> catalog = templateCatalog();

    for (const ShippedTemplate& shipped : catalog) {
        for (auto language : {TemplateWriter::Language::Chinese, TemplateWriter::Language::English})
            QDir(TemplateWriter::categoryFolder(shipped, language, root)).removeRecursively();
    }
    int written = 0;
    for (const ShippedTemplate& shipped : catalog) {
        for (auto language : {TemplateWriter::Language::Chinese, TemplateWriter::Language::English}) {
            QString error;
            if (TemplateWriter::write(shipped, language, root, &error).isEmpty()) {
                std::fprintf(stderr, "tessaryn-make-templates: %s\n", qPrintable(error));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d templates written under %s\n", written, qPrintable(root));
    return 0;
}
