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
    DiveMasterDive first;
    first.date = QDate(1998, 6, 14);
    first.timeIn = QTime(10, 30);
    first.location = "Molasses Reef";
    first.buddy = "Pat";
    first.typeOfDive = "Boat";
    first.maximumDepth = 60;
    first.averageDepth = 35;
    first.bottom = 42;
    first.groupIn = "A";
    first.groupOut = "F";
    first.visibility = 80;
    first.airTemp = 84;
    first.surfaceTemp = 82;
    first.tempAtDepth = 78;
    first.psiIn = 3000;
    first.psiOut = 800;
    first.weight = 8;
    first.wetsuit = true;
    first.comments = "Turtles, a nurse shark, and a moray.";
    first.bitmap = "C:\\DM2\\pics\\molasses.bmp";
    DiveMasterDive second = first;
    second.date = QDate(1998, 6, 15);
    second.location = "Christ of the Abyss";
    second.maximumDepth = 25;
    writeDiveMaster(root.filePath("divemaster"), {bcd, reg}, {first, second});

    AqualandDive dive;
    dive.id = "7";
    dive.mode = "1";
    dive.date = QDate(2001, 8, 3);
    dive.number = 3;
    dive.entry = QTime(9, 5);
    dive.surfacing = QTime(9, 52);
    dive.diver = "Jo";
    dive.site = "Blue Corner";
    dive.buddy = "Sam";
    dive.weather = "Sunny";
    dive.averageDepth = 12.4;
    dive.maximumDepth = 27.1;
    dive.averageWater = 28;
    dive.minimumWater = 26;
    dive.airTemp = 31;
    dive.clarity = 25;
    dive.startPressure = 200;
    dive.endPressure = 60;
    dive.weight = 4;
    dive.articles[0] = "Camera";
    dive.contents[0] = "Housing leaked";
    dive.memo = "Strong current at the wall.";
    dive.profile = aqualandProfileText(1, 25, 47, {"12", "45", "121", "271", "180", "33"}, {"280", "265"});
    writeAqualand(root.filePath("aqualand"), {dive});
    std::printf("wrote %s\n", qPrintable(root.absolutePath()));
    return 0;
}
