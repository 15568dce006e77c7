// The filter parser: any text either is refused with a database error or parses into a
// filter whose text parses again into the same filter.

#include "store/engine/errors.h"
#include "store/engine/filter.h"
#include "fuzz_check.h"

namespace {

using zaf::store::Filter;

// Two parsed filters are the same when their trees match: same kind and child count at each node,
// comparison nodes agreeing on field, operator and value, and groups matching child by child in
// order.
bool sameNode(const Filter::Node& a, const Filter::Node& b)
{
    if (a.kind != b.kind || a.children.size() != b.children.size())
        return false;
    if (a.kind == Filter::Node::Kind::Compare)
        return a.field == b.field && a.op == b.op && a.value == b.value;
    for (qsizetype i = 0; i < a.children.size(); ++i)
        if (!sameNode(*a.children[i], *b.children[i]))
            return false;
    return true;
}

// Appends the field of every comparison in tree order, keeping repeats, and checks that each group
// joins at least two parts.
void collect(const Filter::Node& node, QStringList& fields)
{
    if (node.kind == Filter::Node::Kind::Compare) {
        fields.append(node.field);
        return;
    }
    FUZZ_CHECK(node.children.size() >= 2, "a group of fewer than two parts");
    for (const auto& child : node.children)
        collect(*child, fields);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = zaf::fuzz::textOf(data, size);
    Filter filter;
    try {
        // A refused text throws a database error; that is an accepted outcome, so the run ends
        // there.
        filter = Filter::parse(text);
    } catch (const zaf::store::DatabaseError&) {
        return 0;
    }
    // Only blank or whitespace text may parse to an empty filter.
    if (filter.isEmpty()) {
        FUZZ_CHECK(text.trimmed().isEmpty(), "a filter text gave no filter");
        return 0;
    }

    const QString written = filter.text();
    Filter again;
    try {
        again = Filter::parse(written);
    } catch (const zaf::store::DatabaseError& error) {
        FUZZ_CHECK(false, "the text of a parsed filter does not parse: " + written + " / " + error.message());
    }
    FUZZ_CHECK(!again.isEmpty() && sameNode(*filter.root(), *again.root()), "parsed again differently: " + written);
    // Writing the reparsed filter must give the same text again, so a save after a load changes
    // nothing.
    FUZZ_CHECK(again.text() == written, again.text() + " / " + written);

    QStringList fields;
    collect(*filter.root(), fields);
    const QStringList listed = filter.fields();
    for (const QString& field : fields)
        FUZZ_CHECK(listed.contains(field, Qt::CaseInsensitive), field);
    // The collected list keeps repeats, so the listed fields may be fewer but never more.
    FUZZ_CHECK(listed.size() <= fields.size(), "fields listed that are not read");
    return 0;
}
