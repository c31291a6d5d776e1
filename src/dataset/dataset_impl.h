#pragma once
// The dataset's storage. Rows live in `rows` by number, which is also their append order;
// `order` holds the row numbers in the current order (the index fields, then the append
// order), so sorted inserts, repositioning after an edit and finding a row's place are
// logarithmic and the cursor survives inserts elsewhere. Lookups keep a hash of the key
// tuples for every key-field list that has been located on.
#include <QHash>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "dataset/cell.h"
#include "dataset/dataset.h"
#include "dataset/filter_expr.h"

namespace ds {

struct Dataset::Impl {
    using Cell = detail::Cell;
    using Cells = detail::Cells;

    struct OrderLess {
        const Impl* d = nullptr;
        std::shared_ptr<const std::vector<int>> keys;  // index fields; empty: append order
        bool operator()(int a, int b) const;
    };
    using OrderSet = std::set<int, OrderLess>;

    struct KeyHash {
        std::size_t operator()(const Cells& key) const;
    };
    struct KeyEqual {
        bool operator()(const Cells& a, const Cells& b) const;
    };
    struct Lookup {
        std::vector<int> fields;
        // Row numbers of each key tuple, ascending (that is, in append order).
        std::unordered_map<Cells, std::vector<int>, KeyHash, KeyEqual> buckets;
    };

    explicit Impl(Dataset* owner);

    Dataset* q;

    // --- layout
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<detail::FieldSpec> specs;
    std::vector<CalcFn> calcs;  // empty function for a data field
    QHash<QString, int> byName;  // lower-case name -> field number
    bool created = false;        // storage exists for the current layout
    DatasetState state = DatasetState::Inactive;

    // --- rows and order
    std::vector<Cells> rows;
    OrderSet order;
    std::vector<OrderSet::iterator> places;  // each row's element of `order`
    OrderSet::iterator cursor;               // order.end(): no current row
    bool atEof = true;
    Cells buffer;                // the row being appended or edited
    int editRow = -1;            // the row being edited; -1 while appending

    // --- filter, index, lookups
    QString filterText;
    bool filtered = false;
    std::shared_ptr<const detail::FilterExpr> filter;  // the one in force; null: all pass
    QHash<QString, std::shared_ptr<const detail::FilterExpr>> filterCache;
    QString indexText;
    std::map<std::vector<int>, Lookup> lookups;
    QHash<QString, std::vector<int>> keyListCache;

    // --- provider
    DatasetProvider* provider = nullptr;
    QString commandText;

    // --- bookkeeping
    quint64 version = 0;  // bumped by every change of rows or filter
    mutable quint64 countVersion = ~quint64(0);
    mutable int countCache = 0;
    mutable const Cells* evalRow = nullptr;  // the row a calculation or filter reads

    // messages
    QString prefixed(const QString& text) const;
    [[noreturn]] void fail(const QString& text) const;

    // layout
    void requireInactiveForLayout() const;
    void layoutChanged();
    void addField(const QString& name, FieldType type, int size, CalcFn calc);
    int indexOf(const QString& name) const;
    int requireField(const QString& name) const;
    std::vector<int> fieldList(const QString& names, const char* purpose);

    // state
    void requireActive() const;
    void checkBrowse();
    void createStorage();
    void activate();
    void resetRows();

    // values
    const Cells* currentCells() const;
    Cell read(int field) const;
    Cell valueIn(const Cells& row, int field) const;
    void write(int field, Cell value);
    // The current row's value of a field, read out by `convert`.
    template <typename Convert>
    auto load(int field, Convert convert) const
    {
        return convert(read(field), specs[std::size_t(field)]);
    }
    // Checks the state before converting, so a closed dataset reports that and not the value.
    template <typename Convert>
    void store(int field, Convert convert)
    {
        if (state != DatasetState::Insert && state != DatasetState::Edit)
            fail(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção"));
        if (calcs[std::size_t(field)])
            fail(QStringLiteral("O campo calculado '%1' não pode ser alterado").arg(specs[std::size_t(field)].name));
        write(field, convert(specs[std::size_t(field)]));
    }

    // order and cursor
    void applyIndex();
    void rebuildOrder(std::shared_ptr<const std::vector<int>> keys);
    bool passes(int row) const;
    void goFirst();
    void settleCursor();

    // filter
    std::shared_ptr<const detail::FilterExpr> compiled(const QString& text);

    // lookups
    Cells keyOf(const Lookup& lookup, const Cells& row) const;
    void lookupsAdd(int row);
    void lookupsMove(int row, const Cells& before, const Cells& after);
    Lookup& lookupFor(const std::vector<int>& fields);

    // whole rows
    void post();
    // The values of one stored row, for filters.
    class RowAccess final : public detail::RowValues {
    public:
        RowAccess(const Impl* d, const Cells* row) : d_(d), row_(row) {}
        Cell value(int field) const override { return d_->valueIn(*row_, field); }

    private:
        const Impl* d_;
        const Cells* row_;
    };

    void replaceContents(std::vector<std::unique_ptr<Field>> newFields, std::vector<detail::FieldSpec> newSpecs,
                         std::vector<CalcFn> newCalcs, std::vector<Cells> newRows);
};

}  // namespace ds
