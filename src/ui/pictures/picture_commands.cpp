#include "ui/pictures/picture_commands.h"

#include "core/clock.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/rules/picture_files.h"
#include "store/engine/record_query.h"
#include "ui/pictures/picture_files.h"

#include <QFile>
#include <QFileInfo>

namespace zaf::gui {
namespace {

const QString kTitleCaption = QStringLiteral("Picture Title");
const QString kDamagedQuestion = QStringLiteral("This picture is damaged: part of it cannot be read and shows grey.  "
                                                "Store it anyway?");

/// A picture file that could not be put in place (the diver was told why).
struct PictureNotStored {};
const QString kTitlePrompt = QStringLiteral("Please enter a title for this picture");

/// What the description of an attached picture is filled from.
struct PictureDescription {
    QString title;         ///< offered as the title
    QString blankTitle;    ///< taken when the diver leaves the title blank
    QString location;
    QString diveSite;
    std::optional<double> dateTime; ///< nothing: left empty
    QString vfLabel;
};

/// Asks for the title and describes the current picture record.
void describePicture(store::TData_Form& data, const QString& fileName, const PictureDescription& d)
{
    store::Table& pictures = data.Pictures_Table;
    if (!showPictureRecord(data, fileName))
        return;
    QString title = d.title;
    ui().inputBox(kTitleCaption, kTitlePrompt, title);
    if (title.trimmed().isEmpty())
        title = d.blankTitle;
    pictures.edit();
    pictures[fld::Title].setAsString(title);
    pictures[fld::Location].setAsString(d.location);
    pictures[fld::DiveSite].setAsString(d.diveSite);
    if (d.dateTime)
        pictures[fld::DateTime].setAsDateTime(*d.dateTime);
    else
        pictures[fld::DateTime].clear();
    pictures[fld::VFLabel].setAsString(d.vfLabel);
    pictures.post();
}

std::optional<double> dateOf(store::Field& field)
{
    return field.isNull() ? std::nullopt : std::optional<double>(field.asDateTime());
}

void settle(store::Table& table)
{
    if (table.isEditing())
        table.modified() ? table.post() : table.cancel();
}

/// Puts the shown record (its pending change settled) into edit; false with no record.
bool editShown(store::Table& table)
{
    settle(table);
    if (table.isEmpty())
        return false;
    table.edit();
    return true;
}

void rerunScrollRule(store::Table& table)
{
    if (table.onAfterScroll)
        table.onAfterScroll(table);
}

/// Removes the file of a stored picture name: only ever one below the pictures directory.
void deletePictureFile(const QString& fileName)
{
    const QString path = store::pictureFilePath(fileName);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}

/// Asks for the JPEG file to load; empty when the choice was cancelled.
QString choosePictureFile()
{
    return ui().chooseFile(QStringLiteral("Load Picture"), config().lastPictureDirectory,
                           QStringLiteral("JPG files (*.jpg *.JPG)"));
}

/// Whether a chosen file may be stored; a damaged picture is the diver's call, anything
/// else refused is told.
bool pictureMayBeStored(const QString& chosen)
{
    const PictureLoad check = checkPictureFile(chosen, [] {
        return ui().askYesNoDefaultNo(kDamagedQuestion, MessageKind::Warning) == Answer::Yes;
    });
    if (check == PictureLoad::Saved)
        return true;
    if (const QString message = pictureLoadMessage(check); !message.isEmpty())
        ui().message(message, MessageKind::Error);
    return false;
}

/// Copies the chosen file below the pictures directory; a failure is told and thrown, so a
/// bulk write around it keeps nothing of its own either.
void copyChosenPicture(const QString& chosen, const QString& storedName)
{
    const PictureLoad copy = copyPictureFile(chosen, storedName);
    if (copy == PictureLoad::Saved)
        return;
    ui().message(pictureLoadMessage(copy), MessageKind::Error);
    throw PictureNotStored();
}

} // namespace

int nextPictureNumber(store::Table& pictures)
{
    store::RecordQuery query(pictures, store::Filter());
    const QVector<QVariantList> rows = query.aggregate({{store::RecordQuery::Column::Kind::Max, fld::AutoInc}});
    bool ok = false;
    const qint64 greatest = rows.isEmpty() || rows[0].isEmpty() ? 0 : rows[0][0].toLongLong(&ok);
    return ok ? int(greatest + 1) : 1;
}

bool showPictureRecord(store::TData_Form& data, const QString& fileName)
{
    store::Table& pictures = data.Pictures_Table;
    if (!pictures.isOpen() || fileName.trimmed().isEmpty())
        return false;
    settle(pictures);
    if (pictures[fld::FileName].asString() == fileName && !pictures.isEmpty())
        return true;
    if (!pictures.filter().isEmpty())
        pictures.clearFilter();
    return pictures.locate({fld::FileName}, {fileName});
}

std::optional<QString> addPicture(store::TData_Form& data)
{
    const ConfigRecord& cfg = config();
    store::Table& pictures = data.Pictures_Table;
    if (cfg.userName.trimmed().isEmpty() || !pictures.isOpen())
        return std::nullopt;
    settle(pictures);
    // Nothing is written while the file dialog is open: a program ended there leaves no
    // record without its file.
    const QString chosen = choosePictureFile();
    if (chosen.isEmpty() || !pictureMayBeStored(chosen))
        return std::nullopt;
    const int number = nextPictureNumber(pictures);
    const QString fileName = pictureFileName(cfg.userName, cfg.userEmail, number);
    QVariantList values(pictures.fieldCount());
    values[pictures[fld::FileName].index()] = fileName;
    values[pictures[fld::OwnerName].index()] = cfg.userName;
    values[pictures[fld::OwnerEmail].index()] = cfg.userEmail;
    values[pictures[fld::Title].index()] = QStringLiteral("Title");
    values[pictures[fld::AutoInc].index()] = number;
    // The file first, then its record, in one bulk write: a refused record takes the file
    // back with it. A program ended between the two leaves at most a file no record names,
    // which the next picture of that number replaces.
    bool added = false;
    try {
        data.bulkWrite([&] {
            copyChosenPicture(chosen, fileName);
            added = pictures.appendRecord(values);
            if (!added)
                throw PictureNotStored();
        });
    } catch (const PictureNotStored&) {
        deletePictureFile(fileName);
        return std::nullopt;
    } catch (...) {
        deletePictureFile(fileName);
        throw;
    }
    config().lastPictureDirectory = QFileInfo(chosen).absolutePath();
    showPictureRecord(data, fileName);
    rerunScrollRule(pictures);
    return fileName;
}

bool loadPictureFromFile(store::TData_Form& data)
{
    ConfigRecord& cfg = config();
    store::Table& pictures = data.Pictures_Table;
    if (!pictures.isOpen() || pictures.isEmpty())
        return false;
    if (pictures[fld::OwnerName].asString() != cfg.userName) {
        ui().message(QStringLiteral("You can not modify a record that you do not own."), MessageKind::Warning);
        return false;
    }
    const QString chosen = choosePictureFile();
    if (chosen.isEmpty() || !pictureMayBeStored(chosen))
        return false;
    const int number = int(pictures[fld::AutoInc].asInteger());
    try {
        copyChosenPicture(chosen, pictureFileName(cfg.userName, cfg.userEmail, number));
    } catch (const PictureNotStored&) {
        return false;
    }
    cfg.lastPictureDirectory = QFileInfo(chosen).absolutePath();
    rerunScrollRule(pictures);
    return true;
}

void deleteCurrentPicture(store::TData_Form& data)
{
    store::Table& pictures = data.Pictures_Table;
    if (!pictures.isOpen() || pictures.isEmpty())
        return;
    if (pictures.isEditing())
        pictures.cancel();
    pictures.deleteRecord();
}

void deletePicture(store::TData_Form& data, const QString& fileName)
{
    if (showPictureRecord(data, fileName)) {
        deleteCurrentPicture(data);
        return;
    }
    deletePictureFile(fileName);
}

void attachToDive(store::TData_Form& data, const QString& fileName)
{
    store::Table& log = data.DiveLog_Table;
    if (!editShown(log))
        return;
    QString list = log[fld::Pictures].asString();
    if (!list.isEmpty() && !list.endsWith(QLatin1Char('\n')))
        list += QLatin1String("\r\n");
    log[fld::Pictures].setAsString(list + fileName + QLatin1String("\r\n"));
    log.post();
    const QString site = log[fld::DiveSite].asString();
    describePicture(data, fileName,
                    {site, site, log[fld::Location].asString(), site, dateOf(log[fld::StartTime]),
                     log[fld::VFLabel].asString()});
    rerunScrollRule(log);
}

void attachToDiver(store::TData_Form& data, const QString& fileName)
{
    store::Table& divers = data.Divers_Table;
    if (!editShown(divers))
        return;
    divers[fld::Picture].setAsString(fileName);
    if (divers[fld::DateofBirth].isNull())
        divers[fld::DateofBirth].setAsDateTime(toDayCount(clock().now()));
    divers.post();
    const QString name = divers[fld::DiverName].asString();
    describePicture(data, fileName,
                    {name, name, divers[fld::State].asString(), divers[fld::City].asString(),
                     dateOf(divers[fld::DateofBirth]), QString()});
    rerunScrollRule(divers);
}

void attachToEquipment(store::TData_Form& data, const QString& fileName)
{
    store::Table& equipment = data.Equipment_Table;
    if (!editShown(equipment))
        return;
    equipment[fld::Picture].setAsString(fileName);
    equipment.post();
    const QString make = equipment[fld::Make].asString() + QLatin1Char(' ');
    describePicture(data, fileName,
                    {make + equipment[fld::Model].asString(), make + equipment[fld::Type].asString(), QString(),
                     QString(), dateOf(equipment[fld::Date]), QString()});
    rerunScrollRule(equipment);
}

void attachToDiveSite(store::TData_Form& data, const QString& fileName)
{
    store::Table& site = data.DiveSite_Table;
    settle(site);
    if (site.isEmpty())
        return;
    // The page's picture filter would hide the new picture until it names the site.
    data.Pictures_Table.clearFilter();
    const QString name = site[fld::DiveSite].asString();
    describePicture(data, fileName, {name, name, site[fld::Location].asString(), name, std::nullopt, QString()});
    rerunScrollRule(site);
}

void attachToTrip(store::TData_Form& data, const QString& fileName)
{
    store::Table& trip = data.Travel_Table;
    settle(trip);
    if (trip.isEmpty())
        return;
    data.Pictures_Table.clearFilter();
    const QString number = trip[fld::TripNumber].asString();
    describePicture(data, fileName,
                    {number, number, trip[fld::Location].asString(), number, std::nullopt, QString()});
    rerunScrollRule(trip);
}

} // namespace zaf::gui
