/*
 * Turns a filter text into an immutable tree of shared nodes and writes a tree back as text. The
 * tree holds comparisons, and AND and OR nodes whose children are subtrees. The recursive-descent
 * parser reads grouped comparisons and throws DatabaseError with a 1-based position on the first
 * syntax error. The static builders make comparisons from values directly, and allOf combines
 * existing trees under one AND node while sharing their nodes. text() prints a tree in a form the
 * parser reads back, and fields() lists each field name it compares once.
 */
#include "store/engine/filter.h"

#include "store/engine/errors.h"

namespace zaf::store {
namespace {

using Node = Filter::Node;
using NodePtr = std::shared_ptr<const Node>;

// The return after the switch only serves an Op value outside the enum.
const char* opText(Filter::Op op)
{
    switch (op) {
    case Filter::Op::Equal: return "=";
    case Filter::Op::NotEqual: return "<>";
    case Filter::Op::Less: return "<";
    case Filter::Op::LessEqual: return "<=";
    case Filter::Op::Greater: return ">";
    case Filter::Op::GreaterEqual: return ">=";
    }
    return "=";
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Recursive descent over:  expr := term { (AND|OR) term } ;  term := '(' expr ')' | field op value
// AND binds tighter than OR.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    // Text left over after a whole expression is an error. For example, "A=1 B=2" fails with
    // "unexpected text" at position 5.
    NodePtr parseAll()
    {
        NodePtr node = parseOr();
        skipBlanks();
        if (m_pos < m_text.size())
            error(QStringLiteral("unexpected text"));
        return node;
    }

private:
    // An OR of AND groups, which makes AND bind tighter. "A=1 OR B=2 AND C=3" becomes Or[A=1,
    // And[B=2, C=3]].
    NodePtr parseOr()
    {
        NodePtr first = parseAnd();
        QVector<NodePtr> parts{first};
        while (takeWord(QStringLiteral("OR")))
            parts.append(parseAnd());
        return join(Node::Kind::Or, parts);
    }

    NodePtr parseAnd()
    {
        QVector<NodePtr> parts{parseTerm()};
        while (takeWord(QStringLiteral("AND")))
            parts.append(parseTerm());
        return join(Node::Kind::And, parts);
    }

    // A single part is returned as it is, so the tree never holds an AND or OR with one child.
    static NodePtr join(Node::Kind kind, const QVector<NodePtr>& parts)
    {
        if (parts.size() == 1)
            return parts.first();
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->children = parts;
        return node;
    }

    NodePtr parseTerm()
    {
        skipBlanks();
        // A group adds no node of its own; its inner tree is returned in its place.
        if (peek() == QLatin1Char('(')) {
            // Each group is a level of recursion here: a text of thousands of '(' would
            // overflow the stack instead of being refused.
            if (++m_depth > kMaxNesting)
                error(QStringLiteral("parentheses nested too deeply"));
            ++m_pos;
            NodePtr inner = parseOr();
            skipBlanks();
            if (peek() != QLatin1Char(')'))
                error(QStringLiteral("missing ')'"));
            ++m_pos;
            // The depth is restored on leaving the group, so only nesting counts. In "(a=1) AND
            // (b=2)" each group reaches depth 1.
            --m_depth;
            return inner;
        }
        auto node = std::make_shared<Node>();
        node->field = takeName();
        node->op = takeOp();
        node->value = takeValue();
        return node;
    }

    QString takeName()
    {
        skipBlanks();
        // Everything up to the first ']' is the name, blanks included, so a bracketed name cannot
        // itself contain ']'.
        if (peek() == QLatin1Char('[')) { // [Field Name]
            const qsizetype end = m_text.indexOf(QLatin1Char(']'), m_pos);
            if (end < 0)
                error(QStringLiteral("missing ']'"));
            QString name = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return name;
        }
        // An unbracketed name is a run of letters, digits and underscores. An empty run means a
        // name is missing.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        if (m_pos == start)
            error(QStringLiteral("field name expected"));
        return m_text.mid(start, m_pos - start);
    }

    Filter::Op takeOp()
    {
        skipBlanks();
        // The two-character operators come first, so "<=" is not read as "<" followed by a value
        // starting with "=".
        static const struct {
            const char* text;
            Filter::Op op;
        } ops[] = {{"<>", Filter::Op::NotEqual}, {"<=", Filter::Op::LessEqual}, {">=", Filter::Op::GreaterEqual},
                   {"=", Filter::Op::Equal},     {"<", Filter::Op::Less},       {">", Filter::Op::Greater}};
        for (const auto& candidate : ops) {
            const QLatin1String t(candidate.text);
            if (QStringView(m_text).mid(m_pos).startsWith(t)) {
                m_pos += t.size();
                return candidate.op;
            }
        }
        error(QStringLiteral("comparison expected"));
    }

    QString takeValue()
    {
        skipBlanks();
        // Inside quotes a doubled quote stands for one quote, so 'O''Neil' reads as O'Neil. Blanks
        // are kept as typed.
        if (peek() == QLatin1Char('\'')) {
            QString value;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    error(QStringLiteral("unterminated quoted value"));
                const QChar c = m_text[m_pos++];
                if (c != QLatin1Char('\'')) {
                    value += c;
                } else if (peek() == QLatin1Char('\'')) {
                    value += c;
                    ++m_pos;
                } else {
                    return value;
                }
            }
        }
        // An unquoted number.
        const qsizetype start = m_pos;
        // Any run of digits, signs, dots and e or E is accepted and kept as text without checking
        // it is a number. A bare word such as abc fails with "value expected".
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || QStringLiteral("+-.eE").contains(m_text[m_pos])))
            ++m_pos;
        if (m_pos == start)
            error(QStringLiteral("value expected"));
        return m_text.mid(start, m_pos - start);
    }

    // Matches the keyword in any case. It is refused when a name character follows, so "ORDER" is
    // not read as OR followed by "DER".
    bool takeWord(const QString& word)
    {
        skipBlanks();
        const qsizetype end = m_pos + word.size();
        if (end > m_text.size() || QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        if (end < m_text.size() && isNameChar(m_text[end]))
            return false;
        m_pos = end;
        return true;
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // At the end of the text this gives a null QChar, which matches none of the characters the
    // parser looks for.
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }

    // The position is reported 1-based and points at where reading stopped.
    [[noreturn]] void error(const QString& what) const
    {
        throw DatabaseError(QStringLiteral("Filter expression incorrectly formatted: %1 at position %2 in \"%3\"")
                                .arg(what)
                                .arg(m_pos + 1)
                                .arg(m_text));
    }

    static constexpr int kMaxNesting = 100;
    // Only a reference is held, so the parser must not outlive the text; parse uses it within one
    // expression.
    const QString& m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

// An empty name is not plain, so it is written as "[]".
bool isPlainName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!isNameChar(c))
            return false;
    return true;
}

// A name the parser reads only in brackets ("[Dive Site]") is written in brackets.
QString nameText(const QString& name)
{
    return isPlainName(name) ? name : QLatin1Char('[') + name + QLatin1Char(']');
}

// Every nested comparison or group is wrapped in parentheses and values are always quoted. An AND
// of two comparisons prints as "(A='1') AND (Depth>='30')", which parses back into the same tree.
QString nodeText(const Node& node, bool nested)
{
    if (node.kind == Node::Kind::Compare) {
        const QString comparison = nameText(node.field) + QLatin1String(opText(node.op)) + quoteFilterValue(node.value);
        return nested ? QLatin1Char('(') + comparison + QLatin1Char(')') : comparison;
    }
    QStringList parts;
    for (const NodePtr& child : node.children)
        parts.append(nodeText(*child, true));
    const QString joined = parts.join(node.kind == Node::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    return nested ? QLatin1Char('(') + joined + QLatin1Char(')') : joined;
}

// Names are deduplicated without regard to case, and the first spelling met is kept.
void collectFields(const Node& node, QStringList& out)
{
    if (node.kind == Node::Kind::Compare) {
        if (!out.contains(node.field, Qt::CaseInsensitive))
            out.append(node.field);
        return;
    }
    for (const NodePtr& child : node.children)
        collectFields(*child, out);
}

} // namespace

Filter Filter::parse(const QString& text)
{
    // A blank text gives the empty filter, which passes every record, rather than a syntax error.
    if (text.trimmed().isEmpty())
        return {};
    return Filter(Parser(text).parseAll());
}

Filter Filter::compare(const QString& field, Op op, const QString& value)
{
    auto node = std::make_shared<Node>();
    node->field = field;
    node->op = op;
    node->value = value;
    return Filter(node);
}

Filter Filter::equals(const QString& field, const QString& value)
{
    return compare(field, Op::Equal, value);
}

Filter Filter::notEquals(const QString& field, const QString& value)
{
    return compare(field, Op::NotEqual, value);
}

// Children are taken as they are, so an AND part becomes a nested group rather than being merged.
// With no parts left the result is empty, and with one part that part is returned.
Filter Filter::allOf(const QVector<Filter>& parts)
{
    QVector<NodePtr> children;
    for (const Filter& part : parts)
        if (!part.isEmpty())
            children.append(part.m_root);
    if (children.isEmpty())
        return {};
    if (children.size() == 1)
        return Filter(children.first());
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::And;
    node->children = children;
    return Filter(node);
}

QString Filter::text() const
{
    if (!m_root)
        return {};
    return nodeText(*m_root, false);
}

QStringList Filter::fields() const
{
    QStringList out;
    if (m_root)
        collectFields(*m_root, out);
    return out;
}

// Doubles each quote, then wraps the value in quotes, the reverse of what takeValue reads.
QString quoteFilterValue(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace zaf::store
