#pragma once

#include "automation/IDrawObjectFields.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tessaryn {

class CDrawObj;
class ICTessarynCtrl;
class ITableCells;

// One drawing object as the pages see it. It holds the object's identifier,
// not the object: undo rebuilds every object, so each call looks the object
// up again. When the object is gone the wrapper reads empty values and its
// puts do nothing. Fields are read and put through ObjectFieldPuts.
class IDrawObject_ : public QObject {
    Q_OBJECT
#define OBJECT_FIELD_PROPERTY(name) Q_PROPERTY(QVariant name READ get_##name WRITE set_##name NOTIFY changed)
    TESSARYN_OBJECT_FIELDS(OBJECT_FIELD_PROPERTY)
#undef OBJECT_FIELD_PROPERTY
    Q_PROPERTY(QString ShapeName READ ShapeName NOTIFY changed)
    Q_PROPERTY(QString guid READ guid CONSTANT)
    Q_PROPERTY(QString Summary READ Summary NOTIFY changed)
    Q_PROPERTY(bool Selected READ Selected WRITE setSelected NOTIFY changed)

public:
    IDrawObject_(ICTessarynCtrl* control, const QString& guid);

    // The object, or null when it is no longer in the document.
    CDrawObj* object() const;

#define FIELD_MEMBER(name) \
    QVariant get_##name() const { return read(QStringLiteral(#name)); } \
    void set_##name(const QVariant& value) { write(QStringLiteral(#name), value); }
    TESSARYN_OBJECT_FIELDS(FIELD_MEMBER)
#undef FIELD_MEMBER

    QString ShapeName() const;
    QString guid() const { return m_guid; }
    QString Summary() const;
    bool Selected() const;
    void setSelected(bool selected);

    // Prefix, suffix, first number and value of a serial text together.
    Q_INVOKABLE void setMoreSequenceProperty(const QString& prefix, const QString& suffix,
                                             const QString& firstSequence, const QString& text);
    // The object's own property dialog, opened once the call has returned.
    Q_INVOKABLE void ShowPropertyPane();
    // The cells of a table (one object per wrapper); null for other kinds.
    Q_INVOKABLE QObject* Cells();

    // Compares what the pages read with what they were last told and
    // notifies them when it moved.
    void refresh();

signals:
    void changed();

private:
    QVariant read(const QString& member) const;
    void write(const QString& member, const QVariant& value);
    QVariantList snapshot() const;

    QPointer<ICTessarynCtrl> m_control;
    QString m_guid;
    mutable CDrawObj* m_cached = nullptr; // valid while the document's object list is unchanged
    mutable quint64 m_cachedGeneration = ~quint64(0);
    QVariantList m_last;
    QPointer<ITableCells> m_cells;
};

} // namespace tessaryn
