#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace tessaryn {

class ICTessarynCtrl;

// The editing view's selection as the pages see it. Holds nothing: every
// member reads the selection at the time of the call.
class ISelections : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY changed)

public:
    explicit ISelections(ICTessarynCtrl* control);

    int Count() const;
    // The index-th selected object in selection order (0 = first selected);
    // null for a negative index or one past the end.
    Q_INVOKABLE QObject* Item(int index) const;
    Q_INVOKABLE void UnSelectAll();
    // Selects the object with this identifier alone; an unknown identifier
    // leaves nothing selected.
    Q_INVOKABLE void SelectObject(const QString& id);

signals:
    void changed();

private:
    QPointer<ICTessarynCtrl> m_control;
};

} // namespace tessaryn
