// Writes sample logbooks of the two Paradox-based programs the importer reads, into the
// directory given: "divemaster/" (eqa, eqb, log, pin) and "aqualand/" (LOG.DB with profile
// files). For trying the File > Import commands by hand.
#include "logbook_samples.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace zaf::fixtures;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    root.mkpath("divemaster");
    root.mkpath("aqualand");

    DiveMasterItem bcd{"BCD", "Seaquest Pro", "Aqua Co", "05/02/1997 Dive Shop, Key Largo", "SQ-1234",
                       "Yearly inflator check", "Jacket BCD, size M", {{QDate(1998, 3, 1), "Inflator serviced"}}};
    DiveMasterItem reg{"REG", "Mk10", "Deep Co", "1996 mail order", "R-77", "", "First stage", {}};
    writeDiveMaster(root.filePath("divemaster"), {bcd, reg},
                    {sampleDiveMasterDive(QDate(1998, 6, 14), "Molasses Reef", 60),
                     sampleDiveMasterDive(QDate(1998, 6, 15), "Christ of the Abyss", 25)});
    writeAqualand(root.filePath("aqualand"), {sampleAqualandDive("7", "1"), sampleAqualandDive("12345", "0")});
    std::printf("wrote %s\n", qPrintable(root.absolutePath()));
    return 0;
}
