#pragma once

#include "core/config_record.h"
#include "core/program_dir.h"
#include "store/rules/data_form.h"
#include "store/field_names.h"
#include "store/rules/picture_files.h"
#include "support/fake_view_state.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace zaf::test {

/// A store with diver "Jo" logged in, and JPEG pictures to choose from outside the program's
/// pictures directory.
class PictureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
        data.DataCreate();
        ASSERT_TRUE(pictures().isOpen());
        ASSERT_TRUE(QDir().mkpath(chooseFrom()));
    }

    store::Table& pictures() { return data.Pictures_Table; }

    /// Where the diver's own picture files are, away from the program directory.
    QString chooseFrom() const { return state.settings.path() + QStringLiteral("/camera"); }

    /// Writes a picture of `size` in `format` ("JPG", "BMP") under `name` and returns its path.
    QString makePicture(const QString& name, const char* format = "JPG", QSize size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(20, 90, 160));
        const QString path = chooseFrom() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    /// A picture record of `owner` with that file name and number, past the add command.
    void seedPicture(const QString& fileName, int autoInc, const QString& owner = QStringLiteral("Jo"))
    {
        pictures().append();
        pictures()[fld::FileName].setAsString(fileName);
        pictures()[fld::OwnerName].setAsString(owner);
        pictures()[fld::OwnerEmail].setAsString(owner.toLower() + QStringLiteral("@example.org"));
        pictures()[fld::Title].setAsString(QStringLiteral("Seeded ") + QString::number(autoInc));
        pictures()[fld::AutoInc].setAsInteger(autoInc);
        pictures().post();
    }

    /// Puts a JPEG file where a stored picture name points.
    void placeFile(const QString& storedName)
    {
        const QString path = store::pictureFilePath(storedName);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(QFile::copy(makePicture(QStringLiteral("source.jpg")), path) || QFileInfo(path).isFile());
    }

    ProcessState state;
    ScriptedUi ui;
    FakeViewState view;
    store::TData_Form data;
};

} // namespace zaf::test
