#pragma once
// Filter expressions of the in-memory dataset:
//   expr       := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | '(' expr ')' | comparison
//   comparison := field ( '=' | '<>' | '<' | '<=' | '>' | '>=' ) literal | field LIKE text
//   literal    := ['-'] number | text          text := '...' ('' inside stands for ')
// A text ending in '*' compared with = or <> tests the start of the value. Keywords in any
// case; blanks outside quotes only separate.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "dataset/cell.h"

namespace ds::detail {

struct FilterField {
    int index = -1;
    FieldSpec spec;
};

// Gives the field of a name (without regard to case), or nothing.
using FieldResolver = std::function<std::optional<FilterField>(const QString& name)>;

// The values of the row being tested.
class RowValues {
public:
    virtual ~RowValues() = default;
    virtual Cell value(int field) const = 0;
};

class FilterExpr {
public:
    virtual ~FilterExpr() = default;
    virtual bool matches(const RowValues& row) const = 0;
};

// Compiles `text`; throws platform::AppError naming the text when it does not parse or
// names an unknown field. An empty (or blank) text gives nullptr: every row passes.
std::shared_ptr<const FilterExpr> compileFilter(const QString& text, const FieldResolver& resolve);

// LIKE on the whole value: % any run of characters, _ exactly one.
bool likeMatch(const QString& value, const QString& pattern);

}  // namespace ds::detail
