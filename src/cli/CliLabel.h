#pragma once

#include <QString>
#include <optional>

namespace tessaryn {

class CliArguments;
class CTessarynDoc;

// Opens the label a command was given, without dialogs. A missing file or
// one that is not a label leaves its message on stderr and gives false.
bool openLabelArgument(CTessarynDoc& document, const QString& path);

// How many records a label shows: its data rows, else as many as its serial
// numbers count, else one.
int labelRecordCount(const CTessarynDoc& document);

// The print settings of a command's job: its --settings, one copy when it
// has none. Without a PrintDesignMode of its own, a label with no data
// records prints its design (its serial numbers, or one label), as the
// print window chooses, instead of refusing the job for lack of data.
QString jobSettings(CTessarynDoc& document, const CliArguments& args);

// The --record option (default 0); null after printing the usage error.
std::optional<int> recordOption(const CliArguments& args);
// False, after saying so, when the label has no such record.
bool labelHasRecord(const CTessarynDoc& document, int record);
// Opens the label with its data records and checks it has `record`; false
// after saying why not. A label without a data table still opens: its data
// fields are empty.
bool openLabelAtRecord(CTessarynDoc& document, const QString& path, int record);

// The name an object kind goes by on the command line, in the user's language.
QString cliKindName(int shape);

} // namespace tessaryn
