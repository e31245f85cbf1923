#pragma once

#include "preflight/CheckedLabel.h"

#include <QHash>
#include <QSet>

namespace tessaryn {

// Checks what texts and barcodes take from outside the label: data columns
// that are missing or empty in a record, and serial numbers that wrap round,
// grow past their length or change their width during the job.
class DataInspector {
public:
    // `dataRecords` is false when the job prints no data records (design
    // mode, or serial numbers turned into empty records).
    DataInspector(const CheckScope& scope, bool dataRecords)
        : m_scope(scope)
        , m_dataRecords(dataRecords)
    {
    }

    void checkJob(const CheckedObject& object) const;
    // Labels must come in the job's order: serial numbers are compared with
    // the label before.
    void checkLabel(const CheckedObject& object, const CheckedLabel& label);

private:
    void checkSerial(const CheckedObject& object, const CheckedLabel& label);

    const CheckScope& m_scope;
    bool m_dataRecords;
    QHash<int, QString> m_lastSerial; // by object index
    QSet<int> m_widthReported;        // objects whose change of width was told once
};

} // namespace tessaryn
