#pragma once

#include <QHash>
#include <QString>

namespace zaf::gui {

class ReportCanvas;

/// One equipment record as the list prints it: each field's text as the field shows it.
using PrintedEquipment = QHash<QString, QString>;

/// The equipment list (`TPrintEquipment_Form`): a title on the first page, then one block
/// of 74.1 mm a record, longer where its comments need more room.
class TPrintEquipment_Form {
public:
    /// The title, at the top of the first page.
    void paintTitle(ReportCanvas& canvas);
    /// How far down the first record's block starts, under the title.
    static constexpr double kTitleHeight = 10.0;
    static constexpr double kBlockHeight = 74.1;

    /// One record's block at the canvas's origin; comments that pass `bottomMm` go on over
    /// further pages, from `continueTopMm`. Returns the height the block took on its last page.
    double paintRecord(ReportCanvas& canvas, const PrintedEquipment& record, double bottomMm, double continueTopMm);
};

} // namespace zaf::gui
