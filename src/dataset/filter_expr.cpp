/*
 * Compiles a filter text into a tree of FilterExpr nodes, each of which tests one row. Parser
 * first splits the whole text into tokens, then descends by precedence: OR, then AND, then NOT or
 * parentheses, then a single comparison. Each field name is resolved through the caller's
 * FieldResolver. The test node is chosen from the field's type together with the literal's kind
 * (number or quoted text). Nodes read values only through RowValues, so one compiled tree can test
 * any row source. likeMatch matches % and _ by whole characters.
 */
#include "dataset/filter_expr.h"

#include <cmath>
#include <vector>

#include "platform/app_error.h"

namespace ds::detail {

namespace {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// Turns a three-way result (negative, zero or positive) into the operator's truth value; for
// example, Le with c = -1 gives true.
bool apply(Op op, int c)
{
    switch (op) {
    case Op::Eq: return c == 0;
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Le: return c <= 0;
    case Op::Gt: return c > 0;
    case Op::Ge: return c >= 0;
    }
    return false;
}

// Uses only <, so if either double is NaN, both tests fail and the result is 0, which is why
// NumberTest rules out NaN first.
template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A stored QString is compared as it is; any other cell goes through toText with the field's spec.
QString textOf(const Cell& v, const FieldSpec& spec)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    return toText(v, spec);
}

// ---- nodes

struct OrNode final : FilterExpr {
    // Short-circuits: b is not evaluated for a row that a already passes.
    std::unique_ptr<FilterExpr> a, b;
    bool matches(const RowValues& row) const override { return a->matches(row) || b->matches(row); }
};

struct AndNode final : FilterExpr {
    std::unique_ptr<FilterExpr> a, b;
    bool matches(const RowValues& row) const override { return a->matches(row) && b->matches(row); }
};

struct NotNode final : FilterExpr {
    std::unique_ptr<FilterExpr> a;
    bool matches(const RowValues& row) const override { return !a->matches(row); }
};

// The shared part of every single-field test; LikeTest ignores op.
struct FieldTest : FilterExpr {
    FilterField field;
    Op op = Op::Eq;
};

// Integer field against an integer.
struct IntegerTest final : FieldTest {
    qint64 value = 0;
    bool matches(const RowValues& row) const override
    {
        // A Null cell, or one not holding a qint64, fails every comparison, <> included.
        const Cell v = row.value(field.index);
        const auto* i = std::get_if<qint64>(&v);
        return i && apply(op, threeWay(*i, value));
    }
};

// Any numeric field against a number; Null passes no comparison.
struct NumberTest final : FieldTest {
    double value = 0;
    bool matches(const RowValues& row) const override
    {
        const Cell v = row.value(field.index);
        if (isNull(v))
            return false;
        // Converted through toFloat with the field's spec, which for a Decimal carries its number
        // of decimals.
        const double x = toFloat(v, field.spec);
        return !std::isnan(x) && apply(op, threeWay(x, value));
    }
};

// A text field holding digits against a number.
struct TextAsNumberTest final : FieldTest {
    double value = 0;
    bool matches(const RowValues& row) const override
    {
        double x = 0;
        // A text that does not parse as a number fails every comparison, <> included.
        return parseFloat(textOf(row.value(field.index), field.spec), x) && apply(op, threeWay(x, value));
    }
};

// The value as text against a text: Null is "".
struct TextTest final : FieldTest {
    QString value;
    bool matches(const RowValues& row) const override
    {
        // = and <> use exact equality; the ordering operators use compareText.
        const QString t = textOf(row.value(field.index), field.spec);
        if (op == Op::Eq)
            return t == value;
        if (op == Op::Ne)
            return t != value;
        return apply(op, compareText(t, value));
    }
};

struct PrefixTest final : FieldTest {
    QString prefix;
    bool matches(const RowValues& row) const override
    {
        // A Null text starts with the empty prefix like any other.
        const bool starts = prefix.isEmpty() || textOf(row.value(field.index), field.spec).startsWith(prefix);
        // <> is the plain negation, so with a non-empty prefix a Null value passes <> 'x*'.
        return op == Op::Eq ? starts : !starts;
    }
};

struct LikeTest final : FieldTest {
    QString pattern;
    bool matches(const RowValues& row) const override
    {
        // Always a whole-value match, with no operator.
        return likeMatch(textOf(row.value(field.index), field.spec), pattern);
    }
};

struct DateTest final : FieldTest {
    Cell value;  // QDate or QDateTime, as the field stores it
    bool matches(const RowValues& row) const override
    {
        const Cell v = row.value(field.index);
        // The cell must hold the same variant alternative as the literal, so only values of the
        // field's own storage type can pass.
        return !isNull(v) && v.index() == value.index() && apply(op, compareCells(v, value));
    }
};

// ---- tokens

enum class Tok { End, LParen, RParen, Op, Minus, Number, Text, Ident };

// pos is the zero-based offset into the text; messages add 1 to show a one-based position.
struct Token {
    Tok kind = Tok::End;
    QString text;
    Op op = Op::Eq;
    qsizetype pos = 0;
};

class Parser {
public:
    Parser(const QString& text, const FieldResolver& resolve) : text_(text), resolve_(resolve)
    {
        tokenize();
    }

    std::unique_ptr<FilterExpr> parse()
    {
        auto e = parseOr();
        if (peek().kind != Tok::End)
            fail(QStringLiteral("texto inesperado na posição %1").arg(peek().pos + 1));
        return e;
    }

private:
    [[noreturn]] void fail(const QString& detail) const
    {
        throw platform::AppError(QStringLiteral("Expressão de filtro inválida: \"%1\" (%2)").arg(text_, detail));
    }

    // Runs in the constructor over the whole text, so a bad character or an unclosed quote fails
    // before any grammar check. The trailing End token lets peek look one token ahead at the end.
    void tokenize()
    {
        qsizetype i = 0;
        const qsizetype n = text_.size();
        while (i < n) {
            const QChar c = text_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c == u'(' || c == u')') {
                t.kind = c == u'(' ? Tok::LParen : Tok::RParen;
                ++i;
            } else if (c == u'=') {
                t.kind = Tok::Op;
                t.op = Op::Eq;
                ++i;
            } else if (c == u'<' || c == u'>') {
                t.kind = Tok::Op;
                // At the end of the text d is a null QChar, which matches neither two-character
                // form.
                const QChar d = i + 1 < n ? text_[i + 1] : QChar();
                if (c == u'<' && d == u'>') {
                    t.op = Op::Ne;
                    i += 2;
                } else if (d == u'=') {
                    t.op = c == u'<' ? Op::Le : Op::Ge;
                    i += 2;
                } else {
                    t.op = c == u'<' ? Op::Lt : Op::Gt;
                    ++i;
                }
            } else if (c == u'-') {
                t.kind = Tok::Minus;
                ++i;
            } else if (c == u'\'') {
                t.kind = Tok::Text;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text_[i] == u'\'') {
                        // A doubled quote inside a text stands for one quote: 'O''Neil' gives
                        // O'Neil.
                        if (i + 1 < n && text_[i + 1] == u'\'') {
                            t.text += u'\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    t.text += text_[i++];
                }
                if (!closed)
                    fail(QStringLiteral("texto entre aspas sem fechamento"));
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && text_[i + 1].isDigit())) {
                t.kind = Tok::Number;
                bool point = false;
                while (i < n && (text_[i].isDigit() || (text_[i] == u'.' && !point))) {
                    point = point || text_[i] == u'.';
                    t.text += text_[i++];
                }
            } else if (c.isLetter() || c == u'_') {
                t.kind = Tok::Ident;
                while (i < n && (text_[i].isLetterOrNumber() || text_[i] == u'_'))
                    t.text += text_[i++];
            } else {
                fail(QStringLiteral("caractere inesperado '%1' na posição %2").arg(c).arg(i + 1));
            }
            tokens_.push_back(std::move(t));
        }
        Token end;
        end.pos = n;
        tokens_.push_back(end);
    }

    const Token& peek() const { return tokens_[pos_]; }
    Token take() { return tokens_[pos_++]; }

    bool isKeyword(const Token& t, const char* word) const
    {
        return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Left-associative: "a OR b OR c" builds Or(Or(a, b), c). AND binds tighter because each
    // operand is a whole parseAnd.
    std::unique_ptr<FilterExpr> parseOr()
    {
        auto left = parseAnd();
        while (isKeyword(peek(), "OR")) {
            take();
            auto node = std::make_unique<OrNode>();
            node->a = std::move(left);
            node->b = parseAnd();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<FilterExpr> parseAnd()
    {
        auto left = parseNot();
        while (isKeyword(peek(), "AND")) {
            take();
            auto node = std::make_unique<AndNode>();
            node->a = std::move(left);
            node->b = parseNot();
            left = std::move(node);
        }
        return left;
    }

    // Both NOT and parentheses recurse through here, so depth_ counts either kind of nesting.
    std::unique_ptr<FilterExpr> parseNot()
    {
        // Deep nesting of a hostile text must not exhaust the stack.
        if (++depth_ > 256)
            fail(QStringLiteral("expressão aninhada demais"));
        std::unique_ptr<FilterExpr> result;
        if (isKeyword(peek(), "NOT")) {
            take();
            auto node = std::make_unique<NotNode>();
            node->a = parseNot();
            result = std::move(node);
        } else if (peek().kind == Tok::LParen) {
            take();
            result = parseOr();
            if (peek().kind != Tok::RParen)
                fail(QStringLiteral("falta ')' na posição %1").arg(peek().pos + 1));
            take();
        } else {
            result = parseComparison();
        }
        --depth_;
        return result;
    }

    std::unique_ptr<FilterExpr> parseComparison()
    {
        const Token name = take();
        // NOT cannot arrive here as a name, because parseNot consumes it first.
        if (name.kind != Tok::Ident || isKeyword(name, "AND") || isKeyword(name, "OR") || isKeyword(name, "LIKE"))
            fail(QStringLiteral("esperado um nome de campo na posição %1").arg(name.pos + 1));
        const std::optional<FilterField> field = resolve_(name.text);
        if (!field)
            fail(QStringLiteral("campo '%1' não encontrado").arg(name.text));

        // LIKE takes a quoted pattern directly, with no comparison operator.
        if (isKeyword(peek(), "LIKE")) {
            take();
            const Token pattern = take();
            if (pattern.kind != Tok::Text)
                fail(QStringLiteral("LIKE pede um texto entre aspas na posição %1").arg(pattern.pos + 1));
            auto node = std::make_unique<LikeTest>();
            node->field = *field;
            node->pattern = pattern.text;
            return node;
        }
        const Token op = take();
        if (op.kind != Tok::Op)
            fail(QStringLiteral("esperado um operador de comparação na posição %1").arg(op.pos + 1));

        Token literal = take();
        bool negative = false;
        // The minus is its own token, allowed only right before a number, and is glued back onto
        // the digits; since spaces are skipped, "x = - 5" means -5.
        if (literal.kind == Tok::Minus) {
            negative = true;
            literal = take();
            if (literal.kind != Tok::Number)
                fail(QStringLiteral("esperado um número na posição %1").arg(literal.pos + 1));
        }
        if (literal.kind == Tok::Number)
            return numberTest(*field, op.op, (negative ? QStringLiteral("-") : QString()) + literal.text);
        if (literal.kind == Tok::Text)
            return textTest(*field, op.op, literal.text);
        fail(QStringLiteral("esperado um número ou um texto entre aspas na posição %1").arg(literal.pos + 1));
    }

    template <typename Node>
    std::unique_ptr<Node> make(const FilterField& field, Op op)
    {
        auto node = std::make_unique<Node>();
        node->field = field;
        node->op = op;
        return node;
    }

    // The literal counts as an integer only without a point and when parseInteger accepts it. For
    // an Integer field, "x = 5" gives an IntegerTest and "x = 5.5" a NumberTest against 5.5.
    std::unique_ptr<FilterExpr> numberTest(const FilterField& field, Op op, const QString& number)
    {
        qint64 i = 0;
        double d = 0;
        const bool isInteger = !number.contains(u'.') && parseInteger(number, i);
        parseFloat(number, d);
        switch (field.spec.type) {
        case FieldType::Integer:
            if (isInteger) {
                auto node = make<IntegerTest>(field, op);
                node->value = i;
                return node;
            }
            // An Integer field compared with a fractional literal is tested as a double.
            [[fallthrough]];
        case FieldType::Float:
        case FieldType::Decimal: {
            auto node = make<NumberTest>(field, op);
            node->value = d;
            return node;
        }
        case FieldType::String:
        case FieldType::Blob: {
            auto node = make<TextAsNumberTest>(field, op);
            node->value = d;
            return node;
        }
        case FieldType::Date:
        case FieldType::DateTime:
            // Date and DateTime fields accept only quoted literals.
            break;
        }
        fail(QStringLiteral("o campo '%1' não se compara com um número").arg(field.spec.name));
    }

    std::unique_ptr<FilterExpr> textTest(const FilterField& field, Op op, const QString& text)
    {
        // Handled before the type switch, so the prefix form works on any field type through its
        // text form. It applies only with = or <>: 'ab*' with < is an ordinary comparison that
        // includes the star.
        if ((op == Op::Eq || op == Op::Ne) && text.endsWith(u'*')) {
            auto node = make<PrefixTest>(field, op);
            node->prefix = text.chopped(1);
            return node;
        }
        switch (field.spec.type) {
        case FieldType::String:
        case FieldType::Blob: {
            auto node = make<TextTest>(field, op);
            node->value = text;
            return node;
        }
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::Decimal: {
            double d = 0;
            // A quoted literal against a numeric field must parse as a number; it is then built
            // like an unquoted one, so x = '7.5' becomes a NumberTest.
            if (!parseFloat(text, d))
                fail(QStringLiteral("'%1' não é um número para o campo '%2'").arg(text, field.spec.name));
            return numberTest(field, op, text.trimmed());
        }
        case FieldType::Date:
        case FieldType::DateTime: {
            auto node = make<DateTest>(field, op);
            bool ok = false;
            // The literal is stored in the same variant alternative as the field, which DateTest
            // requires.
            if (field.spec.type == FieldType::Date) {
                QDate v;
                ok = parseDate(text, v);
                node->value = v;
            } else {
                QDateTime v;
                ok = parseDateTime(text, v);
                node->value = v;
            }
            if (!ok)
                fail(QStringLiteral("'%1' não é uma data para o campo '%2'").arg(text, field.spec.name));
            return node;
        }
        }
        fail(QStringLiteral("tipo de campo desconhecido"));
    }

    // Both are held by reference, so the text and the resolver must outlive the parser;
    // compileFilter keeps them alive for the whole parse.
    const QString& text_;
    const FieldResolver& resolve_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Matches with backtracking to the last % only. On a mismatch, that % takes one more character and
// matching resumes after it. Tracing "abcbd" against "a%bd": 'a' matches and % starts empty. 'b'
// matches, but 'd' meets 'c', so % takes "b", then "bc", and "bd" matches the rest.
template <typename Ch>
bool likeUnits(const Ch* s, std::size_t n, const Ch* p, std::size_t m)
{
    constexpr std::size_t none = std::size_t(-1);
    std::size_t i = 0, j = 0, starP = none, starS = 0;
    while (i < n) {
        if (j < m && p[j] == Ch('%')) {
            starP = j++;
            starS = i;
        } else if (j < m && (p[j] == Ch('_') || p[j] == s[i])) {
            ++i;
            ++j;
        } else if (starP != none) {
            j = starP + 1;
            i = ++starS;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest of the value.
    while (j < m && p[j] == Ch('%'))
        ++j;
    return j == m;
}

bool hasSurrogates(const QString& s)
{
    for (QChar c : s) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

}  // namespace

bool likeMatch(const QString& value, const QString& pattern)
{
    // Without surrogates each UTF-16 unit is a whole character, so the units are matched directly
    // with no conversion.
    if (hasSurrogates(value) || hasSurrogates(pattern)) {
        // "_" is one character, also outside the basic plane.
        const QList<uint> s = value.toUcs4(), p = pattern.toUcs4();
        return likeUnits(s.constData(), std::size_t(s.size()), p.constData(), std::size_t(p.size()));
    }
    return likeUnits(reinterpret_cast<const char16_t*>(value.constData()), std::size_t(value.size()),
                     reinterpret_cast<const char16_t*>(pattern.constData()), std::size_t(pattern.size()));
}

std::shared_ptr<const FilterExpr> compileFilter(const QString& text, const FieldResolver& resolve)
{
    // A blank text compiles to null, which the dataset takes as every row passing.
    if (text.trimmed().isEmpty())
        return nullptr;
    Parser parser(text, resolve);
    return std::shared_ptr<const FilterExpr>(parser.parse());
}

}  // namespace ds::detail
