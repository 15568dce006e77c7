// The help table "ZAFHelp.DB" as the help window reads it (the file comes with the program's
// updates from the server): opened with the layout the program expects or refused with a
// reason; a topic looked up is the topic asked for, and a topic not found leaves the window
// on the record it showed. The first bytes are three topics to look up; the rest is the file.

#include "fuzzed_table.h"
#include "store/engine/schema.h"

#include <QtEndian>

namespace {

void showTopic(zaf::store::Table& help, int topic)
{
    const QVariantList before = help.isEmpty() ? QVariantList() : QVariantList{help.field(0).value()};
    if (help.findKey({topic})) {
        FUZZ_CHECK(help.field(QStringLiteral("Help_ID")).asInteger() == topic, QString::number(topic));
    } else if (!before.isEmpty()) {
        FUZZ_CHECK(help.field(0).value() == before.first(), "a topic not found moved the help window");
    }
    for (int i = 0; i < help.fieldCount(); ++i)
        zaf::fuzz::checkValueKind(help.field(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    std::unique_ptr<zaf::store::Table> help =
        zaf::fuzz::openFuzzedTable(zaf::store::schema::zafHelp(), data + 6, size - 6);
    if (!help)
        return 0;
    try {
        // The window's own topics, then whatever the bytes ask for, as F1 on any control would.
        for (int topic : {0, 1, int(qFromLittleEndian<qint16>(data)), int(qFromLittleEndian<qint16>(data + 2)),
                          int(qFromLittleEndian<qint16>(data + 4))})
            showTopic(*help, topic);
        help->first();
        for (int n = 0; !help->eof() && n < 100; help->next(), ++n)
            showTopic(*help, help->field(0).asInteger());
    } catch (const zaf::store::DatabaseError& e) {
        FUZZ_CHECK(!e.message().isEmpty(), "an error without a reason");
    }
    return 0;
}
