#pragma once

#include "server/record_copy.h"
#include "server/server_statements.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zaf::store {
class Table;
}

namespace zaf::server {

/// The board's sections: "All" first, then the standard ones, then a sponsor's section for
/// each sponsor logo that names one.
QStringList messageSections();

/// "Get New Msg.s": drops the local messages older than 30 days, copies the server's
/// messages from three days before the last fetch on (the first fetch of a diver reaches
/// 63 days back; those stored already are skipped), and stamps the fetch. False when the
/// server could not be reached; the local messages are then as they were.
bool fetchMessages(CopyContext& context);

/// One message of the board's tree.
struct MessageNode {
    QString mid;
    QString text;   ///< Subject + "  < " + FromName + " >  " + DateTime
    int parent = -1; ///< index of the node it answers; -1 for a thread's first message
};

/// `create_tree`: the messages of `board` (as filtered) in number order. The first message
/// and every message that answers none start threads; an answer hangs under the message it
/// answers, or under the first node when that message is no longer here.
QVector<MessageNode> messageTree(store::Table& board);

/// The text a reply starts with: an empty line, "On <sent> <from> Wrote:" and the message,
/// every line but the first quoted with ">".
QString replyText(const QString& sent, const QString& from, const QString& message);

/// The text with every single quote turned into a backquote, as the board and the feedback
/// keep them.
QString backquoted(const QString& text);

/// The INSERT of a new message; `replyTo` is "0" for a new thread (an empty or lower value
/// becomes "0").
QString messageInsert(const QString& replyTo, const QString& section, const QString& title, const QString& text,
                      const Escape& escape);
/// The INSERT of a feedback text.
QString feedbackInsert(const QString& text, const Escape& escape);

} // namespace zaf::server
