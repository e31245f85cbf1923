#pragma once

#include "barcode/SymbolModules.h"

#include <QMutex>
#include <QString>
#include <memory>

namespace tessaryn {

// The encoded QR symbol of a static barcode value, kept between drawings.
// The screen and the print worker may both fill it, so it has its own lock.
// The symbol is keyed by the text it was encoded from: a value changed
// without discarding the cache still draws its own symbol.
class QrSymbolCache {
public:
    std::shared_ptr<const SymbolModules> symbol(const QString& data);
    void discard();
    bool isEmpty() const;

private:
    mutable QMutex m_lock;
    std::shared_ptr<const SymbolModules> m_symbol;
    QString m_data;
};

} // namespace tessaryn
