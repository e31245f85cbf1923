/*
 * Wraps Qt's stream reader so it counts open elements: readNext() raises the depth on each start
 * tag and lowers it on each end tag. The text and skip helpers loop over this readNext(), so every
 * token they consume passes the same depth check.
 */
#include "document/import/SheetXmlReader.h"

#include "document/import/ImportedTable.h"
#include "platform/Translator.h"

namespace tessaryn {

QXmlStreamReader::TokenType SheetXmlReader::readNext()
{
    const TokenType token = QXmlStreamReader::readNext();
    if (token == StartElement) {
        if (++m_depth > ImportLimits::kMaxXmlDepth) {
            m_exceeded = true;
            // raiseError() makes atEnd() true, so every loop over this reader stops after this
            // token.
            raiseError(nestingMessage());
            return Invalid;
        }
    } else if (token == EndElement) {
        --m_depth;
    }
    return token;
}

QString SheetXmlReader::readElementText()
{
    if (!isStartElement())
        return {};
    QString text;
    // The current start tag was already counted, so its end tag brings the depth to one less than
    // now. For example, a <t> read at depth 3 ends when its </t> leaves depth 2.
    const int end = m_depth - 1;
    while (!atEnd()) {
        const TokenType token = readNext();
        if (token == Characters || token == EntityReference)
            text += this->text();
        else if (token == EndElement && m_depth == end)
            break;
    }
    return text;
}

void SheetXmlReader::skipCurrentElement()
{
    const int end = m_depth - 1;
    while (!atEnd()) {
        if (readNext() == EndElement && m_depth == end)
            return;
    }
}

QString SheetXmlReader::nestingMessage()
{
    return Translate(QStringLiteral("表格中的元素嵌套超过 %1 层，无法导入")).arg(ImportLimits::kMaxXmlDepth);
}

} // namespace tessaryn
