/*
 * Holds one encoded symbol and its source text under a mutex. symbol() re-encodes only when the
 * cache is empty or the text differs, and callers keep their shared pointer after discard().
 */
#include "objects/QrSymbolCache.h"

#include "barcode/BarcodeEncoder.h"

#include <QMutexLocker>

namespace tessaryn {

std::shared_ptr<const SymbolModules> QrSymbolCache::symbol(const QString& data)
{
    QMutexLocker locker(&m_lock);
    if (!m_symbol || m_data != data) {
        m_symbol = std::make_shared<const SymbolModules>(BarcodeEncoder::encode("QR", data.toStdString()));
        m_data = data;
    }
    return m_symbol;
}

void QrSymbolCache::discard()
{
    QMutexLocker locker(&m_lock);
    m_symbol.reset();
    m_data.clear();
}

bool QrSymbolCache::isEmpty() const
{
    QMutexLocker locker(&m_lock);
    return !m_symbol;
}

} // namespace tessaryn
