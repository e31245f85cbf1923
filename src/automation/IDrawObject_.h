#pragma once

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
    Q_PROPERTY(QVariant Value READ get_Value WRITE set_Value NOTIFY changed)
    Q_PROPERTY(QVariant FontName READ get_FontName WRITE set_FontName NOTIFY changed)
    Q_PROPERTY(QVariant FontSize READ get_FontSize WRITE set_FontSize NOTIFY changed)
    Q_PROPERTY(QVariant FontBold READ get_FontBold WRITE set_FontBold NOTIFY changed)
    Q_PROPERTY(QVariant FontItalic READ get_FontItalic WRITE set_FontItalic NOTIFY changed)
    Q_PROPERTY(QVariant FontUnderline READ get_FontUnderline WRITE set_FontUnderline NOTIFY changed)
    Q_PROPERTY(QVariant Alignment READ get_Alignment WRITE set_Alignment NOTIFY changed)
    Q_PROPERTY(QVariant Direction READ get_Direction WRITE set_Direction NOTIFY changed)
    Q_PROPERTY(QVariant Shape READ get_Shape WRITE set_Shape NOTIFY changed)
    Q_PROPERTY(QVariant BarcodeType READ get_BarcodeType WRITE set_BarcodeType NOTIFY changed)
    Q_PROPERTY(QVariant Left READ get_Left WRITE set_Left NOTIFY changed)
    Q_PROPERTY(QVariant Top READ get_Top WRITE set_Top NOTIFY changed)
    Q_PROPERTY(QVariant Right READ get_Right WRITE set_Right NOTIFY changed)
    Q_PROPERTY(QVariant Bottom READ get_Bottom WRITE set_Bottom NOTIFY changed)
    Q_PROPERTY(QVariant WordWrap READ get_WordWrap WRITE set_WordWrap NOTIFY changed)
    Q_PROPERTY(QVariant Visible READ get_Visible WRITE set_Visible NOTIFY changed)
    Q_PROPERTY(QVariant LineStyle READ get_LineStyle WRITE set_LineStyle NOTIFY changed)
    Q_PROPERTY(QVariant LineWidth READ get_LineWidth WRITE set_LineWidth NOTIFY changed)
    Q_PROPERTY(QVariant Box READ get_Box WRITE set_Box NOTIFY changed)
    Q_PROPERTY(QVariant BarCodeTextVisible READ get_BarCodeTextVisible WRITE set_BarCodeTextVisible NOTIFY changed)
    Q_PROPERTY(QVariant BarCodeLineWidth READ get_BarCodeLineWidth WRITE set_BarCodeLineWidth NOTIFY changed)
    Q_PROPERTY(QVariant Degree READ get_Degree WRITE set_Degree NOTIFY changed)
    Q_PROPERTY(QVariant Ratio READ get_Ratio WRITE set_Ratio NOTIFY changed)
    Q_PROPERTY(QVariant TextType READ get_TextType WRITE set_TextType NOTIFY changed)
    Q_PROPERTY(QVariant Prefix READ get_Prefix WRITE set_Prefix NOTIFY changed)
    Q_PROPERTY(QVariant Suffix READ get_Suffix WRITE set_Suffix NOTIFY changed)
    Q_PROPERTY(QVariant SequenceType READ get_SequenceType WRITE set_SequenceType NOTIFY changed)
    Q_PROPERTY(QVariant SequenceLength READ get_SequenceLength WRITE set_SequenceLength NOTIFY changed)
    Q_PROPERTY(QVariant FirstSequence READ get_FirstSequence WRITE set_FirstSequence NOTIFY changed)
    Q_PROPERTY(QVariant Format READ get_Format WRITE set_Format NOTIFY changed)
    Q_PROPERTY(QVariant SequenceStep READ get_SequenceStep WRITE set_SequenceStep NOTIFY changed)
    Q_PROPERTY(QVariant DBCol READ get_DBCol WRITE set_DBCol NOTIFY changed)
    Q_PROPERTY(QVariant Dither READ get_Dither WRITE set_Dither NOTIFY changed)
    Q_PROPERTY(QVariant Flip READ get_Flip WRITE set_Flip NOTIFY changed)
    Q_PROPERTY(QVariant SequenceCount READ get_SequenceCount WRITE set_SequenceCount NOTIFY changed)
    Q_PROPERTY(QVariant Printable READ get_Printable WRITE set_Printable NOTIFY changed)
    Q_PROPERTY(QVariant Locked READ get_Locked WRITE set_Locked NOTIFY changed)
    Q_PROPERTY(QVariant BackGround READ get_BackGround WRITE set_BackGround NOTIFY changed)
    Q_PROPERTY(QVariant ColorReverse READ get_ColorReverse WRITE set_ColorReverse NOTIFY changed)
    Q_PROPERTY(QVariant UseDefaultDither READ get_UseDefaultDither WRITE set_UseDefaultDither NOTIFY changed)
    Q_PROPERTY(QVariant Contrast READ get_Contrast WRITE set_Contrast NOTIFY changed)
    Q_PROPERTY(QVariant guid_mirror_to READ get_guid_mirror_to WRITE set_guid_mirror_to NOTIFY changed)
    Q_PROPERTY(QVariant guid_mirror_from READ get_guid_mirror_from WRITE set_guid_mirror_from NOTIFY changed)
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
    FIELD_MEMBER(Value)
    FIELD_MEMBER(FontName)
    FIELD_MEMBER(FontSize)
    FIELD_MEMBER(FontBold)
    FIELD_MEMBER(FontItalic)
    FIELD_MEMBER(FontUnderline)
    FIELD_MEMBER(Alignment)
    FIELD_MEMBER(Direction)
    FIELD_MEMBER(Shape)
    FIELD_MEMBER(BarcodeType)
    FIELD_MEMBER(Left)
    FIELD_MEMBER(Top)
    FIELD_MEMBER(Right)
    FIELD_MEMBER(Bottom)
    FIELD_MEMBER(WordWrap)
    FIELD_MEMBER(Visible)
    FIELD_MEMBER(LineStyle)
    FIELD_MEMBER(LineWidth)
    FIELD_MEMBER(Box)
    FIELD_MEMBER(BarCodeTextVisible)
    FIELD_MEMBER(BarCodeLineWidth)
    FIELD_MEMBER(Degree)
    FIELD_MEMBER(Ratio)
    FIELD_MEMBER(TextType)
    FIELD_MEMBER(Prefix)
    FIELD_MEMBER(Suffix)
    FIELD_MEMBER(SequenceType)
    FIELD_MEMBER(SequenceLength)
    FIELD_MEMBER(FirstSequence)
    FIELD_MEMBER(Format)
    FIELD_MEMBER(SequenceStep)
    FIELD_MEMBER(DBCol)
    FIELD_MEMBER(Dither)
    FIELD_MEMBER(Flip)
    FIELD_MEMBER(SequenceCount)
    FIELD_MEMBER(Printable)
    FIELD_MEMBER(Locked)
    FIELD_MEMBER(BackGround)
    FIELD_MEMBER(ColorReverse)
    FIELD_MEMBER(UseDefaultDither)
    FIELD_MEMBER(Contrast)
    FIELD_MEMBER(guid_mirror_to)
    FIELD_MEMBER(guid_mirror_from)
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
    mutable CDrawObj* m_cached = nullptr; // checked against the document on every use
    QVariantList m_last;
    QPointer<ITableCells> m_cells;
};

} // namespace tessaryn
