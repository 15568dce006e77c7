/*
 * Answers ownership and sharing questions against the configured login. Records are stamped and
 * compared by owner name and e-mail, and each sharing kind maps to one configuration switch.
 */
#include "store/rules/record_owner.h"

#include "core/config_record.h"
#include "core/diver_file.h"
#include "store/engine/table.h"

namespace zaf::store {

namespace {
const FieldName kOwnerName = fld::OwnerName;
const FieldName kOwnerEmail = fld::OwnerEmail;
} // namespace

bool sharingSwitch(Sharing kind)
{
    // Record sharing falls through to the record switch, and so does any value outside the three
    // listed.
    switch (kind) {
    case Sharing::Contact:
        return config().shareContactInfo;
    case Sharing::Picture:
        return config().enablePictureSharing;
    case Sharing::Record:
        break;
    }
    return config().enableRecordSharing;
}

Filter ownDivesFilter()
{
    const ConfigRecord& cfg = config();
    // An own dive needs all three: owner name, owner e-mail and diver name matching the login.
    return Filter::allOf({Filter::equals(fld::OwnerName, cfg.userName),
                          Filter::equals(fld::OwnerEmail, cfg.userEmail),
                          Filter::equals(fld::DiverName, cfg.userName)});
}

bool isOwnRecord(Table& table)
{
    return table[kOwnerName].asString() == config().userName && table[kOwnerEmail].asString() == config().userEmail;
}

bool isOtherLocalDiverRecord(Table& table)
{
    // Whether the owner stamp names another local account is left to chk_user_account.
    return chk_user_account(table[kOwnerName].asString(), table[kOwnerEmail].asString());
}

void stampOwner(Table& table)
{
    table[kOwnerName].setAsString(config().userName);
    table[kOwnerEmail].setAsString(config().userEmail);
}

bool nobodyLoggedIn()
{
    // A user name made only of blanks counts as nobody logged in.
    return config().userName.trimmed().isEmpty();
}

bool hasText(const QString& text)
{
    return !text.trimmed().isEmpty();
}

} // namespace zaf::store
