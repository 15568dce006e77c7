#pragma once

#include "core/app_state.h"
#include "core/new_diver.h"
#include "core/trace.h"
#include "divecomputer/download.h"
#include "divecomputer/matrix_master_download.h"
#include "divecomputer/matrix_master_dump.h"
#include "divecomputer/matrix_master_simulator.h"
#include "fake_computer.h"
#include "server/qstring_printer.h"
#include "store/field_names.h"
#include "store/store_rules_fixture.h"

#include <QFile>

namespace zaf::test {

namespace dc = divecomputer;

/// A Matrix Master simulated in virtual time beside a fresh store, with the trace log and
/// the help topics shown kept for the test.
class MatrixMasterTest : public StoreRulesTest {
protected:
    void SetUp() override
    {
        StoreRulesTest::SetUp();
        appState().debugMode = true;
        setTraceWriter([this](const QString& procedure, const QString& message) {
            if (!procedure.startsWith(QLatin1String("Pelagic ")) || !message.startsWith(QLatin1String("E")))
                trace << procedure + QStringLiteral(": ") + message;
        });
        setHelpHook([this](int topic) { helpTopics << topic; });
    }
    void TearDown() override
    {
        setTraceWriter({});
        setHelpHook({});
    }

    /// The download command as the Download button runs it.
    void downloadCommand()
    {
        dc::pelagicDownload(download, computer, clock, dc::PelagicWiring::SerialLine);
    }
    /// `download_pelagic_data` alone: the serial number it returns.
    QString readNewPages()
    {
        dc::PelagicLink link{computer, clock, download};
        return dc::download_pelagic_data(link);
    }
    /// Logs `count` dives of `minutes` samples, numbered on from `first`.
    void logDives(int first, int count, int minutes = 30)
    {
        for (int i = 0; i < count; ++i)
            memory.log(dc::sampleDive(1 + (first + i - 1) % 15, minutes, 40 + i % 60));
    }
    QStringList dumpLines() const
    {
        QFile file(dc::dumpFilePath(serial));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    /// The pages of the memory from `from` up to the one before `to`, as the dump holds them.
    QStringList memoryLines(int from, int to) const
    {
        QStringList lines;
        for (int n = from; n < to; ++n)
            lines << dc::pageText(memory.page(n));
        return lines;
    }
    int storedDives()
    {
        store::Table& t = data.DiveComputer_Table;
        t.refresh();
        return t.recordCount();
    }
    QStringList traced(const QString& text) const { return trace.filter(text); }

    const QString serial = QStringLiteral("123456");
    dc::VirtualLineClock clock;
    dc::MatrixMasterMemory memory{serial};
    dc::MatrixMasterSimulator computer{memory, clock};
    FakeComputer port;
    dc::Download download{port, port, data};
    QStringList trace;
    QList<int> helpTopics;
};

} // namespace zaf::test
