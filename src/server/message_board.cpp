/*
 * Serves the message board: lists its sections, refreshes the local MessageBoard table from the
 * server, arranges the stored messages into a reply tree, and builds the reply text and the INSERT
 * statements for posts and feedback. fetchMessages prunes the table and copies rows through
 * copy_server_record. It keeps the fetch time in the configuration so the next fetch asks only for
 * recent rows. messageTree reads the table as that fetch left it.
 */
#include "server/message_board.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/sponsor_logo.h"
#include "server/server_session.h"
#include "server/sql_values.h"
#include "store/engine/errors.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

#include <QHash>

namespace zaf::server {
namespace {

// Turns a day count into "yyyy-MM-dd HH:mm:ss" text, the form used by both the fetch's WHERE
// clause and each inserted DateTime.
QString stamp(double dayCount)
{
    return fromDayCount(dayCount).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QStringList messageSections()
{
    QStringList sections = {"All", "Dive Locations", "Diving", "For Sale", "ZAF", "Scuba Equipment", "Travel"};
    // Sponsor logos 1 and 2 may each add one section; a logo that cannot be read, or that names
    // only blanks, adds nothing.
    for (int n = 1; n <= 2; ++n) {
        SponsorLogo logo;
        if (SponsorLogo::read(n, logo) && !logo.boardSection.trimmed().isEmpty())
            sections << logo.boardSection.trimmed();
    }
    return sections;
}

bool fetchMessages(CopyContext& c)
{
    store::Table& board = c.data.MessageBoard_Table;
    board.clearFilter();
    const double now = nowDayCount();
    // Old messages go first; a table that refuses leaves them for the next fetch.
    try {
        c.data.bulkWrite([&] {
            board.first();
            // The cursor moves with next only when a record is kept; after a delete the loop reads
            // the current record again. A cancel leaves the remaining old messages in place.
            while (!board.eof() && !cancelRequested()) {
                if (board[fld::DateTime].asDateTime() < now - 30)
                    board.deleteRecord();
                else
                    board.next();
            }
        });
    } catch (const store::DatabaseError&) {
    }
    // With no earlier fetch the window starts 60 days back; with the 3-day overlap below, the
    // first query reaches 63 days.
    const double last = config().lastMessageBoardFetch > 0 ? config().lastMessageBoardFetch : now - 60;
    const CopyOutcome out = copy_server_record(
        c,
        QStringLiteral("SELECT MID,RID,Section,Subject,DateTime,TZ,FromName,FromEmail,ToName,ToEmail,Message FROM "
                       "MessageBoard WHERE (DateTime>'")
            + stamp(last - 3) + QStringLiteral("')"),
        board);
    if (!out.reached)
        return false;
    // The fetch time is stamped only after the server answered, so a failed fetch asks for the
    // same window next time.
    config().lastMessageBoardFetch = now;
    return true;
}

QVector<MessageNode> messageTree(store::Table& board)
{
    QVector<MessageNode> nodes;
    QHash<QString, int> byMid;
    for (board.first(); !board.eof() && !cancelRequested(); board.next()) {
        MessageNode node;
        node.mid = board[fld::MID].asString();
        node.text = board[fld::Subject].asString() + QStringLiteral("  < ") + board[fld::FromName].asString()
                    + QStringLiteral(" >  ") + board[fld::DateTime].asString();
        const QString rid = board[fld::RID].asString().trimmed();
        // The first node keeps parent -1 whatever its RID, and RID "0" starts a thread. An RID not
        // seen earlier in the table's order falls back to node 0.
        if (!nodes.isEmpty() && rid != QLatin1String("0"))
            node.parent = byMid.value(rid, 0);
        byMid.insert(node.mid, int(nodes.size()));
        nodes << node;
    }
    return nodes;
}

QString replyText(const QString& sent, const QString& from, const QString& message)
{
    QStringList lines = {QString(), QStringLiteral("On ") + sent + QLatin1Char(' ') + from + QStringLiteral(" Wrote:")};
    lines << message.split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i)
        lines[i].prepend(QLatin1Char('>'));
    return lines.join(QLatin1Char('\n'));
}

QString backquoted(const QString& text)
{
    return QString(text).replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString messageInsert(const QString& replyTo, const QString& section, const QString& title, const QString& text,
                      const Escape& escape)
{
    // This is a plain string comparison: "" and "-1" sort before "0" and become "0", while "12" is
    // kept.
    const QString rid = replyTo < QLatin1String("0") ? QStringLiteral("0") : replyTo;
    return insertInto(QStringLiteral("MessageBoard"),
                      {"RID", "Section", "Subject", "DateTime", "TZ", "FromName", "FromEmail", "ToName", "ToEmail",
                       "Message"},
                      {rid, section, backquoted(title), stamp(nowDayCount()), QStringLiteral("0"), config().userName,
                       config().userEmail, QString(), QString(), backquoted(text)},
                      escape);
}

QString feedbackInsert(const QString& text, const Escape& escape)
{
    return insertInto(QStringLiteral("Feedback"), {"Name", "Email", "SubmitDateTime", "ZAFVersion", "Memo"},
                      {config().userName, config().userEmail, stamp(nowDayCount()), QStringLiteral("Beta 0.67"),
                       backquoted(text)},
                      escape);
}

} // namespace zaf::server
