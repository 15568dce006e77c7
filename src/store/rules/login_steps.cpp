/*
 * Store-side steps of logging in. checkLogin judges the selected diver slot and the typed
 * password, and loginCheckMessage turns its result into text. logIn copies the slot's identity
 * into the shared config(), reads the diver's configuration, makes a missing Divers record and the
 * data and picture directories. closeLogin then filters DiveLog and OthersLog by that owner name
 * and re-runs each table's scroll rule. saveDiverFormat serves the configuration window and relies
 * on the same config() user name.
 */
#include "store/rules/login_steps.h"

#include "core/config_record.h"
#include "core/diver_file.h"
#include "core/new_diver.h"
#include "core/owner_only_files.h"
#include "core/program_dir.h"
#include "core/text_helpers.h"
#include "core/trace.h"
#include "store/rules/data_form.h"
#include "store/engine/filter.h"

#include <QDir>

namespace zaf::store {

namespace {

// checkLogin rejects shorter addresses: five characters or fewer fail, six pass.
constexpr int kMinimumEmailLength = 6;
// Name and e-mail are cut to these lengths before they go into config(). The Divers lookup and the
// owner stamps therefore use the cut text.
constexpr int kUserNameMax = 40;
constexpr int kUserEmailMax = 80;

// Makes the logged-in diver's own Divers record; the new-record rule stamps the owner, and
// where no rule is installed the diver is stamped here the same way.
bool appendDiverRecord(Table& divers, int format, bool setFormat)
{
    const ConfigRecord& cfg = config();
    divers.append();
    // When append() does not reach Insert state, nothing is written and the caller learns no
    // record was made.
    if (divers.state() != Table::State::Insert)
        return false;
    divers[fld::DiverName].setAsString(cfg.userName);
    divers[fld::Phone_Home].clear();
    divers[fld::Phone_Work].clear();
    divers[fld::Email].setAsString(cfg.userEmail);
    // Only a null owner is filled, so a stamp already set by an installed new-record rule stays.
    if (divers[fld::OwnerName].isNull())
        divers[fld::OwnerName].setAsString(cfg.userName);
    if (divers[fld::OwnerEmail].isNull())
        divers[fld::OwnerEmail].setAsString(cfg.userEmail);
    // logIn passes false and leaves Format as the append left it; saveDiverFormat passes true with
    // its 0 or 1.
    if (setFormat)
        divers[fld::Format].setAsInteger(format);
    divers.post();
    return true;
}

bool findDiverRecord(Table& divers, const QString& name)
{
    // A closed table counts as not found; the name alone is the whole key looked up.
    return divers.isOpen() && divers.findKey({name});
}

/// The tables open before anybody logs in, so the record each page shows was judged for
/// nobody: another's, shaded, with "Take Ownership". Now the diver is known, each table's
/// scroll and change rules run again for the record it shows.
void judgeShownRecordsAgain(TData_Form& data)
{
    for (Table* table : {&data.Divers_Table, &data.DiveSite_Table, &data.DiveResources_Table, &data.Travel_Table,
                         &data.Equipment_Table, &data.DiveComputer_Table, &data.Pictures_Table}) {
        if (!table->isOpen() || table->isEditing())
            continue;
        // The rule is called directly, since no cursor move happens that would fire it.
        if (table->onAfterScroll)
            table->onAfterScroll(*table);
        table->refresh();
    }
}

} // namespace

LoginCheck checkLogin(bool storeOpen, int selectedIndex, const QString& typedPassword)
{
    if (!storeOpen)
        return LoginCheck::StoreClosed;
    // The selection is stored before the checks, so a failed attempt still records it.
    config().lastLoginIndex = selectedIndex;
    // Entry 0 is "Add new Diver"; it, a negative index and any index past SlotCount all give
    // NoDiver.
    if (selectedIndex < 1 || selectedIndex > DiverTable::SlotCount)
        return LoginCheck::NoDiver;
    const DiverSlot& slot = diverTable().slot(selectedIndex);
    if (slot.name.trimmed().isEmpty())
        return LoginCheck::NoDiver;
    if (slot.email.size() < kMinimumEmailLength)
        return LoginCheck::InvalidEmail;
    if (typedPassword != slot.password)
        return LoginCheck::WrongPassword;
    return LoginCheck::Ok;
}

QString loginCheckMessage(LoginCheck check)
{
    switch (check) {
    case LoginCheck::StoreClosed:
        return QStringLiteral("There is a problem opening the databases.\r"
                              "Please exit ZAF, then close all other running programs\r"
                              "and try running ZAF again.  If you still have the problem\r"
                              "send an email to support@zafaro.example detailing the problem.");
    case LoginCheck::NoDiver:
        return QStringLiteral("You must pick or create a diver.");
    case LoginCheck::InvalidEmail:
        return QStringLiteral("Your email address is not valid.");
    // Both fall through to the empty text, so a wrong password shows no message.
    case LoginCheck::Ok:
    case LoginCheck::WrongPassword:
        break;
    }
    return {};
}

QString picturePart(const QString& name, const QString& email)
{
    return name.left(2) + QLatin1Char('\\') + name + QLatin1Char('_') + email;
}

QString makePictureDirectories(const QString& name, const QString& email)
{
    // A name shorter than two characters is taken whole by left().
    const QString own = picturesDirectory() + name.left(2) + QLatin1Char('/') + name + QLatin1Char('_') + email;
    // The mkpath results are not checked; the path is returned either way.
    QDir().mkpath(picturesDirectory());
    QDir().mkpath(picturesDirectory() + name.left(2));
    QDir().mkpath(own);
    return own;
}

LoginOutcome logIn(TData_Form& data, int slotIndex, ScreenSize screen)
{
    LoginOutcome outcome;
    const DiverSlot slot = diverTable().slot(slotIndex);
    ConfigRecord& cfg = config();
    cfg.userName = slot.name.left(kUserNameMax);
    cfg.userEmail = slot.email.left(kUserEmailMax);
    // readConfig is given the cut name; its result, whether the file is current, decides
    // showConfiguration below.
    const bool current = readConfig(cfg.userName, screen);
    // The owner stamp is the account the diver logged in with, even if the file says otherwise.
    cfg.userName = slot.name.left(kUserNameMax);
    cfg.userEmail = slot.email.left(kUserEmailMax);
    cfg.lastLoginIndex = slotIndex;

    Table& divers = data.Divers_Table;
    // showDiversPage is true only when a missing record was actually appended and posted.
    if (divers.isOpen() && !findDiverRecord(divers, cfg.userName))
        outcome.showDiversPage = appendDiverRecord(divers, 0, false);

    makeOwnerOnlyDirectory(dataDirectory());
    // Both parts go into a path, so the picture directories are made only when each passes
    // isPathSafeName.
    if (isPathSafeName(cfg.userName) && isPathSafeName(cfg.userEmail))
        makePictureDirectories(cfg.userName, cfg.userEmail);

    // A blank identity, the sample name or the sample address counts as a placeholder and sends
    // the diver to the configuration window.
    const bool placeholder = isEmptyOrBlank(cfg.userName) || isEmptyOrBlank(cfg.userEmail) ||
                             cfg.userName == QLatin1String("Your Name") || cfg.userEmail == sampleEmailAddress();
    outcome.showConfiguration = placeholder || !current;
    return outcome;
}

void closeLogin(TData_Form& data)
{
    const TraceScope trace(QStringLiteral("TLogin.FormClose"));
    // The diver file is written even with the store closed; only the filters and the re-judging
    // need the open Divers table.
    diverTable().write();
    if (!data.Divers_Table.isOpen())
        return;
    const QString name = config().userName;
    const QString owner = QStringLiteral("OwnerName");
    if (data.OthersLog_Table.isOpen())
        data.OthersLog_Table.setFilter(Filter::notEquals(owner, name));
    if (data.DiveLog_Table.isOpen())
        data.DiveLog_Table.setFilter(Filter::equals(owner, name));
    judgeShownRecordsAgain(data);
}

bool saveDiverFormat(TData_Form& data, bool metric)
{
    const QString name = config().userName;
    Table& divers = data.Divers_Table;
    if (name.isEmpty() || !divers.isOpen())
        return false;
    // For an existing record the edit returns false, as no page switch is needed; only a newly
    // made record returns true.
    const int format = metric ? 1 : 0;
    if (findDiverRecord(divers, name)) {
        divers.edit();
        divers[fld::Format].setAsInteger(format);
        divers.post();
        return false;
    }
    return appendDiverRecord(divers, format, true);
}

} // namespace zaf::store
