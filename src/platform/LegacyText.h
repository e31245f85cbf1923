#pragma once

#include <QByteArrayView>
#include <QString>

namespace tessaryn {

// Text from a label file or its data: UTF-8 as we write it, or GBK/GB18030
// bytes as the Windows program wrote them. Bytes that are not valid UTF-8 are
// read as GB18030.
QString DecodeStoredText(QByteArrayView bytes);
bool IsValidUtf8(QByteArrayView bytes);

} // namespace tessaryn
