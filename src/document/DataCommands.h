#pragma once

namespace tessaryn {

class CTessarynDoc;
class PanelHost;

// The commands that lead to the data pages: import a data source, edit the
// records, generate a sequence of records. The pages write the records
// themselves; these make sure the label has a file for them and open the
// data pane.
class DataCommands {
public:
    static bool ImportData(CTessarynDoc& document, PanelHost& panels);
    static bool EditData(CTessarynDoc& document, PanelHost& panels);
    static bool CreateSequence(CTessarynDoc& document, PanelHost& panels);
};

} // namespace tessaryn
