#pragma once

#include "core/config_file.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "store/rules/data_form.h"
#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "store/upkeep/opening_upkeep.h"
#include "support/fake_view_state.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf::test {

/// A store opened in a fresh home with "Jo" logged in and a settings file written, so that
/// every file a backup copies exists; plus a directory outside the home for backups.
class BackupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        ASSERT_TRUE(outside.isValid());
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
        ASSERT_TRUE(writeConfig());
        data.upkeepHook = store::upkeepBeforeOpening;
        data.DataCreate();
    }

    /// Stores a dive of Jo's with that number past every rule.
    void addDive(int number)
    {
        store::Table raw(QStringLiteral("raw"));
        store::openSecondCursor(raw, data.DiveLog_Table);
        raw.append();
        raw[fld::DiverName].setAsString(QStringLiteral("Jo"));
        raw[fld::DiveNumber].setAsInteger(number);
        raw[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        raw[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        raw.post();
        data.DiveLog_Table.refresh();
    }

    /// The dive numbers stored in the dive log file at `tablePath` (no ".DB"), in key order.
    static QList<int> divesIn(const QString& tablePath)
    {
        store::Table t(QStringLiteral("look"));
        t.setPath(tablePath);
        t.open();
        QList<int> numbers;
        for (t.first(); !t.eof(); t.next())
            numbers.append(t.field(QStringLiteral("DiveNumber")).asInteger());
        return numbers;
    }
    QList<int> storedDives() const { return divesIn(dataDirectory() + QStringLiteral("DiveLog")); }

    /// A path in the directory outside the home.
    QString outsidePath(const QString& name) const { return outside.path() + QLatin1Char('/') + name; }

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ProcessState state;
    QTemporaryDir outside;
    ScriptedUi ui;
    FakeViewState view;
    store::TData_Form data;
};

} // namespace zaf::test
