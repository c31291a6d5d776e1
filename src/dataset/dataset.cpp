/*
 * Keeps a table of typed rows in memory and moves a cursor over them in index order, skipping rows
 * the filter rejects. Each stored row is a vector of cells; `order` holds row ids sorted by the
 * index fields, and `places[id]` is that id's node in `order`, so the current row can be found
 * again after a re-sort. A Field reads the current row or the edit buffer through Impl, and post()
 * moves the buffer into `rows` while keeping `order`, `places` and the lookup buckets in step.
 * Every change to rows, filter or state bumps `version`, which tells recordCount() when its cached
 * count is stale. Fields are defined while the dataset is inactive, then createDataset() or open()
 * activates it; append() or edit() opens the buffer, and post() or cancel() closes it.
 */
#include "dataset/dataset.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "dataset/dataset_impl.h"
#include "platform/app_error.h"

namespace ds {

using detail::Cell;
using detail::Cells;

namespace {

// Calculations that read each other in a circle must end in an error, not a crash.
constexpr int kMaxCalcDepth = 64;
// Counts calculated-field evaluations nested on this thread; valueIn() refuses to go deeper than
// kMaxCalcDepth.
thread_local int calcDepth = 0;

// Points `evalRow` at the row being calculated, so a calculation that reads fields through the
// dataset sees that row. The destructor restores the previous row and depth even when the
// calculation throws, so nested calculations unwind correctly.
struct EvalRowGuard {
    const Cells*& slot;
    const Cells* saved;
    EvalRowGuard(const Cells*& s, const Cells* row) : slot(s), saved(s)
    {
        slot = row;
        ++calcDepth;
    }
    ~EvalRowGuard()
    {
        slot = saved;
        --calcDepth;
    }
};

}  // namespace

// ------------------------------------------------------------------ Impl

bool Dataset::Impl::OrderLess::operator()(int a, int b) const
{
    // Compares the index fields in turn with compareCells. Ties, and the case with no index keys,
    // fall back to the row id, which makes the order total. With no keys that fallback is append
    // order; with keys {0}, two rows 3 and 5 that both hold "a" sort as 3 before 5.
    if (keys) {
        const Cells& ra = d->rows[std::size_t(a)];
        const Cells& rb = d->rows[std::size_t(b)];
        for (int f : *keys) {
            const int c = detail::compareCells(ra[std::size_t(f)], rb[std::size_t(f)]);
            if (c != 0)
                return c < 0;
        }
    }
    return a < b;
}

// Seeds the hash with the key length and folds in each cell's hash, so keys with different field
// counts start apart.
std::size_t Dataset::Impl::KeyHash::operator()(const Cells& key) const
{
    std::size_t h = key.size();
    for (const Cell& c : key)
        h ^= detail::hashCell(c) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

bool Dataset::Impl::KeyEqual::operator()(const Cells& a, const Cells& b) const
{
    // A length mismatch is unequal before any cell is compared.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!detail::cellsEqual(a[i], b[i]))
            return false;
    }
    return true;
}

// A new dataset has no index keys, so rows run in append order, and the cursor starts at end,
// meaning no current row.
Dataset::Impl::Impl(Dataset* owner) : q(owner), order(OrderLess{this, nullptr}), cursor(order.end()) {}

QString Dataset::Impl::prefixed(const QString& text) const
{
    // An unnamed dataset reports the bare message.
    return q->name_.isEmpty() ? text : q->name_ + QStringLiteral(": ") + text;
}

void Dataset::Impl::fail(const QString& text) const
{
    throw platform::AppError(prefixed(text));
}

void Dataset::Impl::requireInactiveForLayout() const
{
    if (state != DatasetState::Inactive)
        fail(QStringLiteral("Os campos não podem ser alterados com o conjunto de dados aberto"));
}

// Drops every row together with everything that points into them: order nodes, places, cursor and
// edit buffer. Lookups keep their field lists but lose their buckets. The version bump invalidates
// recordCount()'s cache.
void Dataset::Impl::resetRows()
{
    rows.clear();
    order.clear();
    places.clear();
    cursor = order.end();
    atEof = true;
    buffer.clear();
    editRow = -1;
    for (auto& [fields, lookup] : lookups)
        lookup.buckets.clear();
    ++version;
}

// The row shape has changed, so storage must be created again before activation. Lookups, cached
// key lists and compiled filters refer to field indexes and specs, so they are discarded, and the
// index keys are cleared as well.
void Dataset::Impl::layoutChanged()
{
    created = false;
    lookups.clear();
    keyListCache.clear();
    filterCache.clear();
    filter.reset();
    order = OrderSet(OrderLess{this, nullptr});
    resetRows();
}

// Names are trimmed and checked for duplicates without regard to case, so "Name" and " name"
// clash.
void Dataset::Impl::addField(const QString& name, FieldType type, int size, CalcFn calc)
{
    requireInactiveForLayout();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        fail(QStringLiteral("Nome de campo vazio"));
    if (indexOf(trimmed) >= 0)
        fail(QStringLiteral("Campo '%1' definido duas vezes").arg(trimmed));
    // A Decimal size is the number of digits after the point, and 18 is the most this code allows.
    if (size < 0 || (type == FieldType::Decimal && size > 18))
        fail(QStringLiteral("Tamanho %1 inválido para o campo '%2'").arg(size).arg(trimmed));
    const int index = int(fields.size());
    const bool calculated = bool(calc);
    fields.push_back(std::unique_ptr<Field>(new Field(q, index, trimmed, type, size, calculated)));
    specs.push_back(detail::FieldSpec{trimmed, type, size});
    calcs.push_back(std::move(calc));
    // The lower-case key lets indexOf() find a field under any case.
    byName.insert(trimmed.toLower(), index);
    layoutChanged();
}

int Dataset::Impl::indexOf(const QString& name) const
{
    return byName.value(name.trimmed().toLower(), -1);
}

int Dataset::Impl::requireField(const QString& name) const
{
    const int index = indexOf(name);
    if (index < 0)
        fail(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return index;
}

// Splits on ';' and skips empty parts, so "a;;b;" yields two fields and "" yields none. Calculated
// fields are refused because ordering and lookups read stored row cells directly, and a calculated
// field has no meaningful stored value.
std::vector<int> Dataset::Impl::fieldList(const QString& names, const char* purpose)
{
    std::vector<int> result;
    for (const QString& part : names.split(u';')) {
        if (part.trimmed().isEmpty())
            continue;
        const int index = requireField(part);
        if (calcs[std::size_t(index)])
            fail(QStringLiteral("O campo calculado '%1' não pode ser usado em %2")
                     .arg(specs[std::size_t(index)].name, QString::fromUtf8(purpose)));
        result.push_back(index);
    }
    return result;
}

void Dataset::Impl::requireActive() const
{
    if (state == DatasetState::Inactive)
        fail(QStringLiteral("Operação não permitida com o conjunto de dados fechado"));
}

// Navigation and changes to the filter or index first post a pending insert or edit; that post may
// throw, and then the caller does nothing.
void Dataset::Impl::checkBrowse()
{
    if (state == DatasetState::Insert || state == DatasetState::Edit)
        post();
}

void Dataset::Impl::createStorage()
{
    resetRows();
    created = true;
}

// Builds the index and filter before switching to Browse, so a bad index or filter text throws
// while the dataset is still inactive. The order is rebuilt only when the key list differs from
// the current one.
void Dataset::Impl::activate()
{
    if (!created)
        createStorage();
    const std::vector<int> keys = fieldList(indexText, "índice");
    std::shared_ptr<const detail::FilterExpr> f = filtered ? compiled(filterText) : nullptr;
    const auto& current = order.key_comp().keys;
    if (keys.empty() ? bool(current) : (!current || *current != keys))
        rebuildOrder(keys.empty() ? nullptr : std::make_shared<const std::vector<int>>(keys));
    filter = std::move(f);
    state = DatasetState::Browse;
    ++version;
    goFirst();
}

// A row being calculated takes precedence over everything else. In Insert and Edit the buffer is
// the current row; in Browse it is the cursor's row, or null at end.
const Cells* Dataset::Impl::currentCells() const
{
    if (evalRow)
        return evalRow;
    switch (state) {
    case DatasetState::Insert:
    case DatasetState::Edit:
        return &buffer;
    case DatasetState::Browse:
        return cursor != order.end() ? &rows[std::size_t(*cursor)] : nullptr;
    case DatasetState::Inactive:
        break;
    }
    return nullptr;
}

Cell Dataset::Impl::read(int field) const
{
    const Cells* row = currentCells();
    return row ? valueIn(*row, field) : Cell{};
}

// Stored fields return their cell. A calculated field calls its callback with the dataset while
// the guard makes `row` current, then converts the result to the field's stored form. A
// calculation that reads itself recurses until the depth limit and throws.
Cell Dataset::Impl::valueIn(const Cells& row, int field) const
{
    const CalcFn& calc = calcs[std::size_t(field)];
    if (!calc)
        return row[std::size_t(field)];
    if (calcDepth >= kMaxCalcDepth)
        fail(QStringLiteral("Cálculo circular no campo '%1'").arg(specs[std::size_t(field)].name));
    EvalRowGuard guard(evalRow, &row);
    return detail::fromVariant(calc(*q), specs[std::size_t(field)]);
}

// Only the edit buffer is ever written; stored rows change only through post().
void Dataset::Impl::write(int field, Cell value)
{
    buffer[std::size_t(field)] = std::move(value);
}

// Remembers the current row id and sorts every id with the new comparator, or leaves them in
// append order when there are no keys. It then inserts them with an end hint, so each insertion is
// cheap. Swapping sets keeps their nodes, so `places` stays valid, and the cursor is recovered
// through it.
void Dataset::Impl::rebuildOrder(std::shared_ptr<const std::vector<int>> keys)
{
    const int current = cursor != order.end() ? *cursor : -1;
    OrderLess less{this, std::move(keys)};
    std::vector<int> ids(rows.size());
    std::iota(ids.begin(), ids.end(), 0);
    if (less.keys)
        std::sort(ids.begin(), ids.end(), less);
    OrderSet fresh(less);
    for (int id : ids)
        places[std::size_t(id)] = fresh.emplace_hint(fresh.end(), id);
    order.swap(fresh);  // the elements, and so `places`, move over whole
    cursor = current >= 0 ? places[std::size_t(current)] : order.end();
}

void Dataset::Impl::applyIndex()
{
    const std::vector<int> keys = fieldList(indexText, "índice");
    const auto& current = order.key_comp().keys;
    // Nothing to do when the requested keys equal the current ones; the test is the inverse of the
    // one in activate().
    if (keys.empty() ? !current : (current && *current == keys))
        return;
    rebuildOrder(keys.empty() ? nullptr : std::make_shared<const std::vector<int>>(keys));
}

bool Dataset::Impl::passes(int row) const
{
    // With no filter, every row passes.
    return !filter || filter->matches(RowAccess(this, &rows[std::size_t(row)]));
}

void Dataset::Impl::goFirst()
{
    cursor = order.begin();
    while (cursor != order.end() && !passes(*cursor))
        ++cursor;
    atEof = cursor == order.end();
}

// Searches forward from the cursor itself first, then backward. For example, with rows 0, 1 and 2
// in order, a filter passing only row 0, and the cursor on 2, the forward search finds nothing and
// the backward search lands on 0.
void Dataset::Impl::settleCursor()
{
    // A posted row that the filter does not pass gives way to its next passing
    // neighbour, or the previous one.
    if (cursor != order.end() && !passes(*cursor)) {
        auto it = cursor;
        while (it != order.end() && !passes(*it))
            ++it;
        if (it == order.end()) {
            it = cursor;
            bool found = false;
            while (it != order.begin()) {
                --it;
                if (passes(*it)) {
                    found = true;
                    break;
                }
            }
            if (!found)
                it = order.end();
        }
        cursor = it;
    }
    atEof = cursor == order.end();
}

// Compiled filters are cached by text; names resolve through indexOf(), so they ignore case and
// surrounding blanks. A failed compile never reaches the cache. At 512 entries the whole cache is
// dropped to bound its size.
std::shared_ptr<const detail::FilterExpr> Dataset::Impl::compiled(const QString& text)
{
    if (auto it = filterCache.constFind(text); it != filterCache.constEnd())
        return it.value();
    auto expr = detail::compileFilter(text, [this](const QString& name) -> std::optional<detail::FilterField> {
        const int index = indexOf(name);
        if (index < 0)
            return std::nullopt;
        return detail::FilterField{index, specs[std::size_t(index)]};
    });
    if (filterCache.size() >= 512)
        filterCache.clear();
    filterCache.insert(text, expr);
    return expr;
}

Cells Dataset::Impl::keyOf(const Lookup& lookup, const Cells& row) const
{
    Cells key;
    key.reserve(lookup.fields.size());
    for (int f : lookup.fields)
        key.push_back(row[std::size_t(f)]);
    return key;
}

// A new id is larger than any before it, so push_back keeps each bucket in ascending id order.
void Dataset::Impl::lookupsAdd(int row)
{
    for (auto& [fields, lookup] : lookups)
        lookup.buckets[keyOf(lookup, rows[std::size_t(row)])].push_back(row);
}

// Moves the row only in lookups whose key actually changed. An emptied bucket is erased so find()
// misses it, and the id is inserted in sorted position, keeping the ascending order that locate()
// relies on.
void Dataset::Impl::lookupsMove(int row, const Cells& before, const Cells& after)
{
    for (auto& [fields, lookup] : lookups) {
        Cells oldKey = keyOf(lookup, before);
        Cells newKey = keyOf(lookup, after);
        if (KeyEqual()(oldKey, newKey))
            continue;
        if (auto it = lookup.buckets.find(oldKey); it != lookup.buckets.end()) {
            auto& ids = it->second;
            ids.erase(std::remove(ids.begin(), ids.end(), row), ids.end());
            if (ids.empty())
                lookup.buckets.erase(it);
        }
        auto& ids = lookup.buckets[std::move(newKey)];
        ids.insert(std::lower_bound(ids.begin(), ids.end(), row), row);
    }
}

// Built on first use for a field list, over all current rows; afterwards lookupsAdd() and
// lookupsMove() keep it current.
Dataset::Impl::Lookup& Dataset::Impl::lookupFor(const std::vector<int>& keyFields)
{
    if (auto it = lookups.find(keyFields); it != lookups.end())
        return it->second;
    Lookup lookup;
    lookup.fields = keyFields;
    for (std::size_t id = 0; id < rows.size(); ++id)
        lookup.buckets[keyOf(lookup, rows[id])].push_back(int(id));
    return lookups.emplace(keyFields, std::move(lookup)).first->second;
}

// An insert takes the next id and, with no index, goes at the end of the order. An edit re-sorts
// only if an index field changed. Its node is erased before the row is overwritten, because the
// set must never hold a row whose keys changed in place. Lookups are moved while both the old row
// and the buffer still exist. The final settle steps off a row the filter now rejects.
void Dataset::Impl::post()
{
    if (state != DatasetState::Insert && state != DatasetState::Edit)
        fail(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção"));
    const auto& keys = order.key_comp().keys;
    if (state == DatasetState::Insert) {
        const int id = int(rows.size());
        rows.push_back(std::move(buffer));
        cursor = keys ? order.insert(id).first : order.emplace_hint(order.end(), id);
        places.push_back(cursor);
        lookupsAdd(id);
    } else {
        const int id = editRow;
        Cells& row = rows[std::size_t(id)];
        const auto it = places[std::size_t(id)];
        bool moves = false;
        if (keys) {
            for (int f : *keys)
                moves = moves || !detail::cellsEqual(row[std::size_t(f)], buffer[std::size_t(f)]);
        }
        lookupsMove(id, row, buffer);
        if (moves) {
            order.erase(it);
            row = std::move(buffer);
            cursor = order.insert(id).first;
            places[std::size_t(id)] = cursor;
        } else {
            row = std::move(buffer);
            cursor = it;
        }
    }
    buffer = Cells();
    editRow = -1;
    state = DatasetState::Browse;
    ++version;
    settleCursor();
}

// Forces Inactive and rebuilds the name map from the new specs. layoutChanged() empties storage,
// after which the new rows are placed in append order. Setting `created` keeps activate() from
// wiping them, and activate() then applies this dataset's own index and filter texts.
void Dataset::Impl::replaceContents(std::vector<std::unique_ptr<Field>> newFields, std::vector<detail::FieldSpec> newSpecs,
                           std::vector<CalcFn> newCalcs, std::vector<Cells> newRows)
{
    state = DatasetState::Inactive;
    fields = std::move(newFields);
    specs = std::move(newSpecs);
    calcs = std::move(newCalcs);
    byName.clear();
    for (std::size_t i = 0; i < specs.size(); ++i)
        byName.insert(specs[i].name.toLower(), int(i));
    layoutChanged();
    rows = std::move(newRows);
    places.resize(rows.size());
    for (std::size_t id = 0; id < rows.size(); ++id)
        places[id] = order.emplace_hint(order.end(), int(id));
    created = true;
    activate();
}

// ------------------------------------------------------------------ Field

bool Field::isNull() const
{
    // Reads the current cell, so a calculated field is evaluated first.
    return detail::isNull(owner_->d_->read(index_));
}

QString Field::asString() const
{
    return owner_->d_->load(index_, detail::toText);
}

int Field::asInteger() const
{
    // Goes through the 64-bit read and then range-checks; a value of 3000000000 throws rather than
    // wrapping.
    const qint64 v = asLargeInt();
    if (v < INT_MIN || v > INT_MAX)
        owner_->d_->fail(QStringLiteral("Valor %1 do campo '%2' fora do intervalo de um inteiro").arg(v).arg(name_));
    return int(v);
}

qint64 Field::asLargeInt() const
{
    return owner_->d_->load(index_, detail::toInteger);
}

double Field::asFloat() const
{
    return owner_->d_->load(index_, detail::toFloat);
}

QDate Field::asDate() const
{
    return owner_->d_->load(index_, detail::toDate);
}

QDateTime Field::asDateTime() const
{
    return owner_->d_->load(index_, detail::toDateTime);
}

QByteArray Field::asBytes() const
{
    return owner_->d_->load(index_, detail::toBytes);
}

QVariant Field::value() const
{
    return owner_->d_->load(index_, detail::toVariant);
}

void Field::setAsString(const QString& v)
{
    // Each setter hands store() a converter; the conversion into the field's stored form happens
    // in the cell functions, using the field's spec.
    owner_->d_->store(index_, [&](const detail::FieldSpec& s) { return detail::fromText(v, s); });
}

void Field::setAsInteger(int v)
{
    owner_->d_->store(index_, [&](const detail::FieldSpec& s) { return detail::fromInteger(v, s); });
}

void Field::setAsFloat(double v)
{
    owner_->d_->store(index_, [&](const detail::FieldSpec& s) { return detail::fromFloat(v, s); });
}

void Field::setAsDate(const QDate& v)
{
    owner_->d_->store(index_, [&](const detail::FieldSpec& s) { return detail::fromDate(v, s); });
}

void Field::setAsDateTime(const QDateTime& v)
{
    owner_->d_->store(index_, [&](const detail::FieldSpec& s) { return detail::fromDateTime(v, s); });
}

void Field::setAsBytes(const QByteArray& v)
{
    owner_->d_->store(index_, [&](const detail::FieldSpec& s) { return detail::fromBytes(v, s); });
}

void Field::setValue(const QVariant& v)
{
    owner_->d_->store(index_, [&](const detail::FieldSpec& s) { return detail::fromVariant(v, s); });
}

void Field::clear()
{
    // Stores Null whatever the field's type.
    owner_->d_->store(index_, [](const detail::FieldSpec&) { return Cell{}; });
}

// ------------------------------------------------------------------ Dataset

Dataset::Dataset(QString name) : d_(std::make_unique<Impl>(this)), name_(std::move(name)) {}

// Defined here, where Impl is complete, as the unique_ptr member requires.
Dataset::~Dataset() = default;

bool Dataset::hasFieldDefs() const
{
    return !d_->fields.empty();
}

int Dataset::fieldDefCount() const
{
    return int(d_->fields.size());
}

void Dataset::clearFieldDefs()
{
    // Clearing destroys the Field objects, so any reference previously obtained from field() or
    // fieldByName() dangles.
    d_->requireInactiveForLayout();
    d_->fields.clear();
    d_->specs.clear();
    d_->calcs.clear();
    d_->byName.clear();
    d_->layoutChanged();
}

void Dataset::addFieldDef(const QString& name, FieldType type, int size)
{
    d_->addField(name, type, size, {});
}

void Dataset::addCalculatedField(const QString& name, FieldType type, CalcFn calc, int size)
{
    // Rejected here because addField() treats an empty callback as marking a stored field.
    if (!calc)
        d_->fail(QStringLiteral("Campo calculado '%1' sem cálculo").arg(name));
    d_->addField(name, type, size, std::move(calc));
}

void Dataset::createDataset()
{
    if (d_->fields.empty())
        d_->fail(QStringLiteral("Nenhuma definição de campo"));
    // Any prior state is dropped: a pending buffer and all rows are discarded before activation.
    d_->state = DatasetState::Inactive;
    d_->createStorage();
    d_->activate();
}

void Dataset::open()
{
    if (isActive())
        return;
    // The provider may leave the dataset active or not; either way it ends on its first passing
    // row.
    if (d_->provider && !d_->commandText.isEmpty()) {
        try {
            d_->provider->fill(*this, d_->commandText);
        } catch (...) {
            close();  // no half-delivered result
            throw;
        }
        if (isActive())
            d_->goFirst();
        else
            d_->activate();
        return;
    }
    if (d_->fields.empty())
        d_->fail(QStringLiteral("Sem provedor de dados nem definição de campos"));
    d_->activate();
}

void Dataset::close()
{
    if (!isActive())
        return;
    // A pending insert or edit is discarded, not posted. Without a provider the rows survive, so a
    // later open() shows them again.
    d_->buffer.clear();
    d_->editRow = -1;
    d_->state = DatasetState::Inactive;
    // A query channel holds only the last result it fetched.
    if (d_->provider)
        d_->resetRows();
}

bool Dataset::isActive() const
{
    return d_->state != DatasetState::Inactive;
}

DatasetState Dataset::state() const
{
    return d_->state;
}

void Dataset::emptyDataset()
{
    // Works whether or not the dataset is active, and leaves the state unchanged otherwise.
    if (d_->state == DatasetState::Insert || d_->state == DatasetState::Edit)
        cancel();
    d_->resetRows();
}

void Dataset::append()
{
    d_->requireActive();
    d_->checkBrowse();
    // One Null cell per field, calculated fields included, so the buffer has the same shape as a
    // stored row.
    d_->buffer.assign(d_->fields.size(), Cell{});
    d_->editRow = -1;
    d_->state = DatasetState::Insert;
}

void Dataset::edit()
{
    d_->requireActive();
    // A second edit() during Insert or Edit keeps the existing buffer.
    if (d_->state == DatasetState::Insert || d_->state == DatasetState::Edit)
        return;
    if (d_->cursor == d_->order.end())
        d_->fail(QStringLiteral("Não há registro corrente para editar"));
    d_->editRow = *d_->cursor;
    d_->buffer = d_->rows[std::size_t(d_->editRow)];
    d_->state = DatasetState::Edit;
}

void Dataset::post()
{
    d_->requireActive();
    d_->post();
}

void Dataset::cancel()
{
    if (d_->state != DatasetState::Insert && d_->state != DatasetState::Edit)
        return;
    // The cursor never moved for append() or edit(), so it returns to the row it was on,
    // re-checked against the filter.
    d_->buffer.clear();
    d_->editRow = -1;
    d_->state = DatasetState::Browse;
    d_->settleCursor();
}

void Dataset::first()
{
    d_->requireActive();
    d_->checkBrowse();
    d_->goFirst();
}

void Dataset::next()
{
    d_->requireActive();
    d_->checkBrowse();
    if (d_->cursor == d_->order.end()) {
        d_->atEof = true;
        return;
    }
    auto it = std::next(d_->cursor);
    while (it != d_->order.end() && !d_->passes(*it))
        ++it;
    // Past the last row the cursor stays on it; only the end flag changes.
    if (it == d_->order.end()) {
        d_->atEof = true;
    } else {
        d_->cursor = it;
        d_->atEof = false;
    }
}

bool Dataset::eof() const
{
    // An inactive dataset always reports eof.
    return !isActive() || d_->atEof;
}

bool Dataset::isEmpty() const
{
    return recordCount() == 0;
}

int Dataset::recordCount() const
{
    if (!isActive())
        return 0;
    if (!d_->filter)
        return int(d_->rows.size());
    // The count is recomputed once per `version`; it may evaluate calculated fields that the
    // filter reads.
    if (d_->countVersion != d_->version) {
        int n = 0;
        for (std::size_t id = 0; id < d_->rows.size(); ++id)
            n += d_->passes(int(id)) ? 1 : 0;
        d_->countCache = n;
        d_->countVersion = d_->version;
    }
    return d_->countCache;
}

int Dataset::fieldCount() const
{
    return int(d_->fields.size());
}

Field& Dataset::field(int index)
{
    // Delegates to the const overload, so both share one range check.
    return const_cast<Field&>(std::as_const(*this).field(index));
}

const Field& Dataset::field(int index) const
{
    if (index < 0 || index >= int(d_->fields.size()))
        d_->fail(QStringLiteral("Índice de campo %1 fora do intervalo").arg(index));
    return *d_->fields[std::size_t(index)];
}

Field& Dataset::fieldByName(const QString& name)
{
    return *d_->fields[std::size_t(d_->requireField(name))];
}

const Field& Dataset::fieldByName(const QString& name) const
{
    return *d_->fields[std::size_t(d_->requireField(name))];
}

Field* Dataset::findField(const QString& name)
{
    const int index = d_->indexOf(name);
    // Unlike fieldByName(), an unknown name gives null instead of throwing.
    return index < 0 ? nullptr : d_->fields[std::size_t(index)].get();
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto& spec : d_->specs)
        names << spec.name;
    return names;
}

void Dataset::setFilter(const QString& expression)
{
    // Only an active, filtered dataset recompiles now; otherwise the text waits for the next
    // activate() or setFiltered(true).
    if (isActive() && d_->filtered) {
        d_->checkBrowse();
        auto compiled = d_->compiled(expression);  // a text that does not parse changes nothing
        d_->filterText = expression;
        d_->filter = std::move(compiled);
        ++d_->version;
        d_->goFirst();
        return;
    }
    d_->filterText = expression;
}

const QString& Dataset::filter() const
{
    return d_->filterText;
}

void Dataset::setFiltered(bool on)
{
    // Turning the filter on while it is already on and the dataset is active still recompiles the
    // text and goes back to the first row.
    if (!on && !d_->filtered)
        return;
    if (!isActive()) {
        d_->filtered = on;
        return;
    }
    d_->checkBrowse();
    auto compiled = on ? d_->compiled(d_->filterText) : nullptr;
    d_->filtered = on;
    d_->filter = std::move(compiled);
    ++d_->version;
    d_->goFirst();
}

bool Dataset::filtered() const
{
    return d_->filtered;
}

bool Dataset::locate(const QString& keyFields, const QVariantList& values)
{
    d_->requireActive();
    d_->checkBrowse();
    // Field lists are cached by their text, and the cache is cleared when the layout changes.
    auto cached = d_->keyListCache.constFind(keyFields);
    if (cached == d_->keyListCache.constEnd())
        cached = d_->keyListCache.insert(keyFields, d_->fieldList(keyFields, "localização"));
    const std::vector<int>& keyList = cached.value();
    if (keyList.empty())
        d_->fail(QStringLiteral("Nenhum campo para localizar"));
    if (std::size_t(values.size()) != keyList.size())
        d_->fail(QStringLiteral("Localização por \"%1\" pede %2 valor(es); foram dados %3")
                     .arg(keyFields)
                     .arg(keyList.size())
                     .arg(values.size()));
    Cells key;
    key.reserve(keyList.size());
    for (std::size_t i = 0; i < keyList.size(); ++i)
        key.push_back(detail::fromVariant(values[qsizetype(i)], d_->specs[std::size_t(keyList[i])]));

    const Impl::Lookup& lookup = d_->lookupFor(keyList);
    const auto bucket = lookup.buckets.find(key);
    if (bucket == lookup.buckets.end())
        return false;
    const Impl::OrderLess& less = d_->order.key_comp();
    int best = -1;
    // With an index, the winner is the match that sorts first in the current order: for a bucket
    // {2, 7} in which row 7 sorts first, the cursor lands on 7. Rows the filter rejects are
    // ignored.
    for (int id : bucket->second) {
        if (!d_->passes(id))
            continue;
        if (!less.keys) {  // append order: the bucket is already in it
            best = id;
            break;
        }
        if (best < 0 || less(id, best))
            best = id;
    }
    if (best < 0)
        return false;
    d_->cursor = d_->places[std::size_t(best)];
    d_->atEof = false;
    return true;
}

void Dataset::setIndexFieldNames(const QString& fields)
{
    if (!isActive()) {
        d_->indexText = fields;
        return;
    }
    // The index fields are resolved while the previous text can still be put back; a failure
    // throws before the order is touched.
    d_->checkBrowse();
    const QString previous = d_->indexText;
    d_->indexText = fields;
    try {
        d_->applyIndex();
    } catch (...) {
        d_->indexText = previous;
        throw;
    }
}

const QString& Dataset::indexFieldNames() const
{
    return d_->indexText;
}

void Dataset::copyDataFrom(const Dataset& source)
{
    if (&source == this)
        return;
    const Impl& s = *source.d_;
    if (s.fields.empty())
        d_->fail(QStringLiteral("O conjunto de dados de origem não tem campos"));
    std::vector<std::unique_ptr<Field>> newFields;
    for (std::size_t i = 0; i < s.specs.size(); ++i)
        newFields.push_back(std::unique_ptr<Field>(
            new Field(this, int(i), s.specs[i].name, s.specs[i].type, s.specs[i].size, bool(s.calcs[i]))));
    d_->replaceContents(std::move(newFields), s.specs, s.calcs, s.rows);
}

double Dataset::sum(const QString& fieldName) const
{
    const int index = d_->requireField(fieldName);
    const detail::FieldSpec& spec = d_->specs[std::size_t(index)];
    if (spec.type != FieldType::Integer && spec.type != FieldType::Float && spec.type != FieldType::Decimal)
        d_->fail(QStringLiteral("O campo '%1' não é numérico").arg(spec.name));
    // Covers every row, whether or not the filter passes it or the dataset is active. Stored
    // Decimal units add exactly, with Null skipped: at scale 2, 1.05 + 2.10 gives 105 + 210 = 315
    // units, or 3.15. Once any addition overflows, the double path is used instead.
    if (spec.type == FieldType::Decimal && !d_->calcs[std::size_t(index)]) {
        // Exact while the units fit; a double sum beyond that.
        qint64 units = 0;
        bool exact = true;
        for (const Cells& row : d_->rows) {
            if (const auto* v = std::get_if<qint64>(&row[std::size_t(index)]))
                exact = exact && !__builtin_add_overflow(units, *v, &units);
        }
        if (exact)
            return detail::decimalToDouble(units, spec.size);
    }
    double total = 0.0;
    // Null reads as 0 here, and calculated fields are evaluated per row.
    for (const Cells& row : d_->rows)
        total += detail::toFloat(d_->valueIn(row, index), spec);
    return total;
}

void Dataset::setProvider(DatasetProvider* provider)
{
    d_->provider = provider;
}

void Dataset::setCommandText(const QString& sql)
{
    d_->commandText = sql;
}

const QString& Dataset::commandText() const
{
    return d_->commandText;
}

int Dataset::rowCountAll() const
{
    // Counts stored rows, ignoring both the filter and whether the dataset is active.
    return int(d_->rows.size());
}

}  // namespace ds
