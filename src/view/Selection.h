#pragma once

#include <QObject>
#include <vector>

namespace tessaryn {

class CDrawObj;

// The objects the user has selected, in the order they were selected: the
// head is the first selected (alignment and layer commands use it). Holds
// no widget code; the view owns one and repaints on `changed`.
class Selection : public QObject {
    Q_OBJECT
public:
    const std::vector<CDrawObj*>& objects() const { return m_objects; }
    int size() const { return int(m_objects.size()); }
    bool isEmpty() const { return m_objects.empty(); }
    CDrawObj* head() const { return m_objects.empty() ? nullptr : m_objects.front(); }
    // The only selected object, or null.
    CDrawObj* single() const { return m_objects.size() == 1 ? m_objects.front() : nullptr; }
    bool contains(const CDrawObj* object) const;

    // Appends an object not selected yet.
    void add(CDrawObj* object);
    void remove(CDrawObj* object);
    void clear();
    // Exactly this object (none for null).
    void setOnly(CDrawObj* object);

signals:
    void changed();

private:
    std::vector<CDrawObj*> m_objects;
};

} // namespace tessaryn
