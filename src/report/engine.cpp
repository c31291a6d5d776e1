/*
 * Turns a Report into a paginated Document in two passes. First, generate() walks each body's rows
 * and renders every band instance (title, group headers and footers, detail, summary) into a flat
 * list of Entry records, with group start and end markers between them; BodyRun precomputes group
 * breaks and range sums for this. Then run() lays the entries onto pages: place() and startPage()
 * move a y cursor, break pages, print page headers and footers, and reprint headers of the groups
 * still open. Page-number fields are recorded as they are placed and filled once the page count is
 * known.
 */
#include "report/engine.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "report/fonts.h"

namespace report {

QString pageSetText(int pageNo, int pageCount) {
    return QStringLiteral("Página %1 de %2").arg(pageNo).arg(pageCount);
}

namespace {

constexpr double kPtToMm = 25.4 / 72.0;
// Tolerance in millimetres, so that rounding in summed heights does not push a band that fits
// exactly onto the next page.
constexpr double kEps = 0.001;

// An amount or a percentage as the display formats write it: "-1.000.000.000,00", "12,5 %".
bool isNumberText(const QString& text) {
    // Needs at least one digit; dots and commas may mix anywhere, with an optional sign and
    // trailing '%'. "12,5 %" and "-1.000,00" match, "12 kg" does not.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9.,]*[0-9][0-9.,]*\\s*%?\\s*$"));
    return number.match(text).hasMatch();
}

// item indexes Instance::items; place() and finishPage() add the page's item count to it, so the
// text can be found again after pagination.
struct PageVar {
    int item;
    SystemVariable::Kind kind;
};

// One printed band: items in page x and band-relative y.
struct Instance {
    const Band* band = nullptr;
    double height = 0;
    // -1 means placing this instance leaves currentRow_ unchanged.
    int row = -1;
    std::vector<PageItem> items;
    std::vector<PageVar> pageVars;
};

// Band entries carry a rendered instance. GroupStart and GroupEnd entries are markers with no
// height, which pagination uses to open and close groups.
struct Entry {
    enum class Kind { Band, GroupStart, GroupEnd } kind = Kind::Band;
    int level = -1;       // group level of GroupStart / GroupEnd
    int headerEntry = -1; // GroupStart: the entry of its header instance, -1 when it printed nothing
    // Set on the header band that directly follows its GroupStart; headingHeight() uses it to keep
    // headers together with what they head.
    bool groupHeader = false;
    QString outlineText;
    Instance inst;
};

class Engine;

// The rows of one report or sub-report and the group structure over them.
class BodyRun {
public:
    // breakLevel_[i] is the outermost group whose field changes at row i: 0 for the first row,
    // groupCount() when nothing changes. With groups A and B, the rows (1,x), (1,y), (2,y) give
    // levels 0, 1, 0.
    BodyRun(const ReportBody& body, TablePipeline rows) : body_(body), rows_(std::move(rows)) {
        const int n = rows_.rowCount();
        const int g = body_.groupCount();
        breakLevel_.assign(n, g);
        for (int i = 0; i < n; ++i) {
            if (i == 0) { breakLevel_[i] = 0; continue; }
            for (int k = 0; k < g; ++k) {
                const QString& f = body_.group(k).field();
                if (!(rows_.valueAt(i, f) == rows_.valueAt(i - 1, f))) { breakLevel_[i] = k; break; }
            }
        }
        // start_[k][i] and end_[k][i] bound, as [start, end), the level-k group that holds row i.
        // A row opens a new level-k group when its break level is at most k. For the rows above,
        // start_[1] is 0,1,2 and end_[0] is 2,2,3.
        start_.assign(g, std::vector<int>(n));
        end_.assign(g, std::vector<int>(n));
        for (int k = 0; k < g; ++k) {
            int s = 0;
            for (int i = 0; i < n; ++i) {
                if (breakLevel_[i] <= k) s = i;
                start_[k][i] = s;
            }
            int e = n;
            for (int i = n - 1; i >= 0; --i) {
                end_[k][i] = e;
                if (breakLevel_[i] <= k) e = i;
            }
        }
    }

    const ReportBody& body() const { return body_; }
    TablePipeline& rows() { return rows_; }
    int rowCount() const { return rows_.rowCount(); }
    int breakLevel(int row) const { return breakLevel_[row]; }

    // Matches by address. A reset group outside this body gives -1, so sum() then counts from the
    // first row.
    int levelOf(const Group* g) const {
        for (int k = 0; k < body_.groupCount(); ++k)
            if (&body_.group(k) == g) return k;
        return -1;
    }

    // Range sum over a prefix array. A running total covers the group start (or row 0) through
    // row; look-ahead covers the whole group, or all rows. With values 5, 7, 3 in one group and
    // row 1: running is p[2]-p[0] = 12, look-ahead is p[3]-p[0] = 15.
    double sum(const DBCalc& calc, int row) {
        const int n = rows_.rowCount();
        if (n == 0 || row < 0) return 0.0;
        const int level = levelOf(calc.resetGroup());
        int from = 0, to = calc.lookAhead() ? n : row + 1;
        if (level >= 0) {
            from = start_[level][row];
            if (calc.lookAhead()) to = end_[level][row];
        }
        const std::vector<double>& p = prefix(calc.field());
        return p[to] - p[from];
    }

private:
    // Built once per field, with p[i] holding the total of the first i rows, so every range sum is
    // one subtraction. std::map keeps the returned reference valid when later fields are added. An
    // unknown field throws before anything is cached.
    const std::vector<double>& prefix(const QString& field) {
        auto it = prefix_.find(field);
        if (it != prefix_.end()) return it->second;
        std::vector<double> p(rows_.rowCount() + 1, 0.0);
        const int fi = rows_.fieldIndex(field);
        if (fi < 0)
            throw platform::AppError(QStringLiteral("Campo inexistente no relatório: ") + field);
        for (int i = 0; i < rows_.rowCount(); ++i) p[i + 1] = p[i] + numericValue(rows_.valueAt(i, fi));
        return prefix_.emplace(field, std::move(p)).first->second;
    }

    const ReportBody& body_;
    TablePipeline rows_;
    std::vector<int> breakLevel_;
    std::vector<std::vector<int>> start_, end_;
    std::map<QString, std::vector<double>> prefix_;
};

class Engine {
public:
    explicit Engine(Report& report) : report_(report) {}

    Document run();

private:
    // --- generation
    TablePipeline snapshotOf(Pipeline* p);
    const TablePipeline& foreignRows(Pipeline* p);
    void generate(BodyRun& run, std::vector<Entry>& out);
    void emitBand(const Band& band, BodyRun& run, int row, double x0, std::vector<Entry>& out);
    Instance renderBand(const Band& band, BodyRun* run, int row, double x0);
    double layoutContainer(const std::vector<std::unique_ptr<Element>>& elements, BodyRun* run, int row,
                           double x0, double y0, Instance& inst, double* designBottom);
    double layoutElement(const Element& e, BodyRun* run, int row, double x0, double y0, Instance& inst);
    double addText(const TextElement& e, const QString& text, double x0, double y0, Instance& inst);
    QImage imageOf(Pipeline* p, const QString& field);
    PageItem& newItem(Instance& inst, PageItem::Kind kind, const QRectF& rect, const Element& e) {
        PageItem& it = inst.items.emplace_back();
        it.kind = kind;
        it.rect = rect;
        it.element = e.name();
        it.band = *bandName_;
        return it;
    }

    // --- pagination
    void startPage(int nextRow = -1);
    void finishPage();
    void place(const Instance& inst, bool reprint = false);
    double heightUntilEnd(const std::vector<Entry>& entries, size_t from) const;
    double headingHeight(const std::vector<Entry>& entries, size_t from) const;

    Report& report_;
    Document doc_;
    std::map<Pipeline*, TablePipeline> foreign_;
    QHash<QString, QImage> images_;
    // The name stamped on each new item; it is valid only while renderBand lays out a band.
    // renderBand saves and restores it, so bands of nested sub-reports do not leave it pointing at
    // their own name.
    const QString* bandName_ = nullptr;

    std::unique_ptr<BodyRun> main_;
    std::vector<Entry>* entries_ = nullptr;
    std::vector<int> openHeaders_;       // entry index of each open group's header (-1: none)
    // Parallel to openHeaders_: whether that group's header is printed again at the top of each
    // new page.
    std::vector<bool> openReprint_;
    struct PendingVar { int page; int item; SystemVariable::Kind kind; };
    // Page-number fields still to be filled, as page and item indices; the total page count is
    // known only after the last page.
    std::vector<PendingVar> pageVars_;
    double y_ = 0, bodyBottom_ = 0;
    bool hasBody_ = false;
    bool pageOpen_ = false;
    // The row that page header and footer bands see. Every placed instance with a row updates it.
    int currentRow_ = 0;
    size_t placing_ = 0;  // the entry being placed; headers from it on have not printed yet
    // Outline entries of groups already started; each takes the page of the next instance placed.
    std::vector<OutlineEntry> pendingOutline_;
};

TablePipeline Engine::snapshotOf(Pipeline* p) {
    if (!p) return TablePipeline();
    return TablePipeline::snapshot(*p);
}

// Each foreign pipeline is snapshotted once per run and cached by address; a null pipeline gives
// an empty TablePipeline.
const TablePipeline& Engine::foreignRows(Pipeline* p) {
    auto it = foreign_.find(p);
    if (it == foreign_.end()) it = foreign_.emplace(p, snapshotOf(p)).first;
    return it->second;
}

QImage Engine::imageOf(Pipeline* p, const QString& field) {
    // The key combines the pipeline address and the field. A field with no value, or with bytes
    // that do not decode, caches a null image, so the decoding is not tried again.
    const QString key = QString::number(quintptr(p)) + QLatin1Char('|') + field;
    auto it = images_.find(key);
    if (it != images_.end()) return *it;
    // Images always come from the first row of their pipeline.
    const QVariant v = foreignRows(p).valueAt(0, field);
    QImage img;
    if (v.isValid()) img = QImage::fromData(v.toByteArray());
    images_.insert(key, img);
    return img;
}

// Returns the height the text took.
double Engine::addText(const TextElement& e, const QString& text, double x0, double y0, Instance& inst) {
    const Box& b = e.box();
    const FontSpec& f = e.font();
    auto item = [&](const QString& t, QRectF r, const FontSpec& font) {
        PageItem& it = newItem(inst, PageItem::Kind::Text, r, e);
        it.text = t;
        it.font = font;
        it.align = e.align();
        it.color = e.color();
    };
    // A number cut to its box would print another figure: it is drawn smaller instead.
    if (e.grow() != Grow::Width && textWidthMm(f, text) > b.width + 0.01 && isNumberText(text)) {
        // Lowers the smaller text by the difference in ascents, so its baseline stays where the
        // full-size baseline would be. Ascents of 3.5 and 2.8 mm move it 0.7 mm down.
        const FontSpec smaller = fontToFit(f, text, b.width);
        const double drop = ascentMm(f) - ascentMm(smaller);  // on the line of its neighbours
        item(text, QRectF(x0 + b.left, y0 + b.top + drop, b.width, b.height - drop), smaller);
        return b.height;
    }
    switch (e.grow()) {
    case Grow::None:
        // fitToWidth shapes the text to the box width, and the element keeps its design height.
        item(fitToWidth(f, text, b.width), QRectF(x0 + b.left, y0 + b.top, b.width, b.height), f);
        break;
    case Grow::Width: {
        // The box widens to fit the text but never narrows, and the alignment decides which edge
        // stays put. A 20 mm right-aligned box whose text needs 30 mm gets left = right - 30, so
        // it grows leftwards.
        const double w = std::max(b.width, textWidthMm(f, text));
        double left = b.left;
        if (e.align() == Align::Right) left = b.right() - w;
        else if (e.align() == Align::Center) left = b.left + (b.width - w) / 2;
        item(text, QRectF(x0 + left, y0 + b.top, w, b.height), f);
        break;
    }
    case Grow::Height: {
        // Every wrapped line moves y down by one line height, and empty lines keep their space
        // without adding an item. The height returned is at least the design height.
        const double lh = lineHeightMm(f);
        double y = b.top;
        for (const QString& line : wrapToWidth(f, text, b.width)) {
            if (!line.isEmpty()) item(line, QRectF(x0 + b.left, y0 + y, b.width, lh), f);
            y += lh;
        }
        return std::max(b.height, y - b.top);
    }
    }
    return b.height;
}

// Lays one element out; returns its printed height (0 when it printed nothing).
double Engine::layoutElement(const Element& e, BodyRun* run, int row, double x0, double y0, Instance& inst) {
    const Box& b = e.box();
    switch (e.type()) {
    case Element::Type::Label: {
        const auto& l = static_cast<const Label&>(e);
        if (!l.caption().isEmpty()) return addText(l, l.caption(), x0, y0, inst);
        break;
    }
    case Element::Type::DBText: {
        const auto& t = static_cast<const DBText&>(e);
        // A DBText with its own pipeline reads row 0 of that pipeline's snapshot; otherwise it
        // reads the current row of the body being run. The missing-field check is skipped when
        // there are no rows.
        const TablePipeline* rows = t.pipeline() ? &foreignRows(t.pipeline()) : run ? &run->rows() : nullptr;
        if (rows && rows->rowCount() > 0 && rows->fieldIndex(t.field()) < 0)
            throw platform::AppError(QStringLiteral("Campo inexistente no relatório: ") + t.field());
        const QVariant v = rows ? rows->valueAt(t.pipeline() ? 0 : row, t.field()) : QVariant();
        const QString text = displayText(v, t.displayFormat());
        if (!text.isEmpty()) return addText(t, text, x0, y0, inst);
        break;
    }
    case Element::Type::DBCalc: {
        const auto& c = static_cast<const DBCalc&>(e);
        // Prints even without a body run, showing zero.
        const double v = run ? run->sum(c, row) : 0.0;
        addText(c, displayText(QVariant(v), c.displayFormat()), x0, y0, inst);
        break;
    }
    case Element::Type::SystemVariable: {
        const auto& sv = static_cast<const SystemVariable&>(e);
        // The text is left empty here. run() fills it after pagination, using this item's position
        // in inst.items.
        PageItem& it = newItem(inst, PageItem::Kind::Text, QRectF(x0 + b.left, y0 + b.top, b.width, b.height), e);
        it.font = sv.font();
        it.align = sv.align();
        it.color = sv.color();
        inst.pageVars.push_back({int(inst.items.size()) - 1, sv.kind()});
        break;
    }
    case Element::Type::Line: {
        const auto& l = static_cast<const Line&>(e);
        const QRectF r = l.isVertical() ? QRectF(x0 + b.left, y0 + b.top, 0, b.height)
                                        : QRectF(x0 + b.left, y0 + b.top, b.width, 0);
        // Weights are in points; kPtToMm converts them, so 1 pt is about 0.353 mm.
        newItem(inst, PageItem::Kind::Line, r, e).penWidth = l.weight() * kPtToMm;
        break;
    }
    case Element::Type::Shape: {
        const auto& s = static_cast<const Shape&>(e);
        PageItem& it = newItem(inst, PageItem::Kind::Rect, QRectF(x0 + b.left, y0 + b.top, b.width, b.height), e);
        it.fill = s.fill();
        it.penWidth = s.outlineWeight() * kPtToMm;
        break;
    }
    case Element::Type::Image: {
        const auto& im = static_cast<const DBImage&>(e);
        const QImage img = imageOf(im.pipeline(), im.field());
        if (img.isNull() || img.width() == 0 || img.height() == 0) break;
        // The image is scaled uniformly to fit the box and centred. A 200x100 image in a 40x40 mm
        // box scales by 0.2 to 40x20 mm and sits 10 mm down from the box top.
        const double scale = std::min(b.width / img.width(), b.height / img.height());
        const double w = img.width() * scale, h = img.height() * scale;
        const QRectF r(x0 + b.left + (b.width - w) / 2, y0 + b.top + (b.height - h) / 2, w, h);
        newItem(inst, PageItem::Kind::Image, r, e).image = img;
        break;
    }
    case Element::Type::Region: {
        const auto& r = static_cast<const Region&>(e);
        // Children are laid out from the region's top-left corner. A region that does not stretch
        // reports its design height, however low its content went.
        const double content = layoutContainer(r.elements(), run, row, x0 + b.left, y0 + b.top, inst, nullptr);
        return r.stretches() ? std::max(b.height, content) : b.height;
    }
    case Element::Type::SubReport: {
        const auto& s = static_cast<const SubReport&>(e);
        // The sub-report is generated in full with its own BodyRun, and its bands are stacked
        // inside this one instance, so they are placed on the page as a unit. Its group markers
        // are dropped.
        BodyRun child(s.body(), snapshotOf(s.body().pipeline()));
        std::vector<Entry> entries;
        generate(child, entries);
        double y = 0;
        for (Entry& en : entries) {
            if (en.kind != Entry::Kind::Band) continue;
            for (PageItem& it : en.inst.items) {
                it.rect.translate(x0 + b.left, y0 + b.top + y);
                inst.items.push_back(std::move(it));
            }
            y += en.inst.height;
        }
        return y;
    }
    }
    return b.height;
}

// What an element that shifts relative to `anchor` stays below: the anchor, and with a
// sub-report also the sub-reports that stand beside it above the element, so that a region
// under two side-by-side sub-reports clears the taller of them whichever it names.
std::vector<const Element*> shiftAnchors(const Element& e, const std::vector<std::unique_ptr<Element>>& siblings) {
    const Element* anchor = e.shiftRelativeTo();
    std::vector<const Element*> out{anchor};
    if (anchor->type() != Element::Type::SubReport) return out;
    const Box& a = anchor->box();
    for (const auto& s : siblings) {
        const Box& b = s->box();
        if (s.get() == anchor || s.get() == &e || s->type() != Element::Type::SubReport) continue;
        // Beside means their vertical spans overlap. Of those, only sub-reports ending at or above
        // this element's top become anchors.
        const bool beside = b.top < a.bottom() && a.top < b.bottom();
        if (beside && b.bottom() <= e.box().top + kEps) out.push_back(s.get());
    }
    return out;
}

// Sub-reports print all their rows where they stand: a header that holds one is printed once.
bool holdsSubReport(const ElementContainer& c) {
    for (const auto& e : c.elements()) {
        if (e->type() == Element::Type::SubReport) return true;
        if (auto* r = dynamic_cast<const Region*>(e.get()); r && holdsSubReport(*r)) return true;
    }
    return false;
}

// Lays out the elements of a band or region at (x0, y0); returns the bottom of what printed,
// relative to y0. An element that shifts relative to others keeps its design distance below
// the lowest of them as they print.
double Engine::layoutContainer(const std::vector<std::unique_ptr<Element>>& elements, BodyRun* run, int row,
                               double x0, double y0, Instance& inst, double* designBottom) {
    std::map<const Element*, double> printedBottom;  // where each laid-out element ended
    std::map<const Element*, std::vector<const Element*>> anchors;
    for (const auto& e : elements)
        if (e->shiftRelativeTo()) anchors[e.get()] = shiftAnchors(*e, elements);
    // An element goes once what it shifts relative to has gone; a cycle falls back to design order.
    std::vector<const Element*> order;
    std::vector<const Element*> pending;
    for (const auto& e : elements) pending.push_back(e.get());
    // Each pass moves into order every element whose anchors are already ordered or no longer
    // pending. When a pass moves nothing, the elements left form a cycle and are appended in
    // design order.
    while (!pending.empty()) {
        std::vector<const Element*> rest;
        for (const Element* e : pending) {
            bool ready = true;
            if (auto a = anchors.find(e); a != anchors.end())
                for (const Element* t : a->second)
                    if (std::find(order.begin(), order.end(), t) == order.end() &&
                        std::find(pending.begin(), pending.end(), t) != pending.end())
                        ready = false;
            (ready ? order : rest).push_back(e);
        }
        if (rest.size() == pending.size()) {
            order.insert(order.end(), rest.begin(), rest.end());
            break;
        }
        pending = std::move(rest);
    }
    double bottom = 0, design = 0;
    for (const Element* e : order) {
        // The design bottom counts every element, visible or not; renderBand uses it to size
        // dynamic bands.
        design = std::max(design, e->box().bottom());
        double dy = 0;
        if (auto a = anchors.find(e); a != anchors.end()) {
            // dy is how far the lowest anchor ended below its design bottom. Anchors designed to
            // end at 30 mm that printed to 45 mm push the element down 15 mm. A hidden anchor
            // counts as ending at its top, which pulls the element up.
            double lowest = -1e9, lowestDesign = -1e9;
            for (const Element* t : a->second) {
                auto p = printedBottom.find(t);
                lowest = std::max(lowest, p != printedBottom.end() ? p->second : t->box().bottom());
                lowestDesign = std::max(lowestDesign, t->box().bottom());
            }
            dy = lowest - lowestDesign;
        }
        // A hidden element adds no items and does not lower the returned bottom.
        if (!e->isVisible()) { printedBottom[e] = e->box().top + dy; continue; }
        const double h = layoutElement(*e, run, row, x0, y0 + dy, inst);
        printedBottom[e] = e->box().top + dy + h;
        bottom = std::max(bottom, e->box().top + dy + h);
    }
    if (designBottom) *designBottom = design;
    return bottom;
}

Instance Engine::renderBand(const Band& band, BodyRun* run, int row, double x0) {
    // beforePrint sees the rows positioned at this band's row and may change the band through its
    // context. It runs before visibility is checked and before layout reads the band.
    Band& mutableBand = const_cast<Band&>(band);
    if (band.beforePrint()) {
        // A shared empty table stands in when there is no body run, so the handler still gets rows
        // to read.
        static TablePipeline empty;
        TablePipeline& rows = run ? run->rows() : empty;
        rows.setPosition(row);
        PrintContext ctx(rows, mutableBand);
        band.beforePrint()(ctx);
    }
    Instance inst;
    inst.band = &band;
    inst.row = row;
    // Leaves height 0 and no items, so emitBand drops the instance.
    if (!band.isVisible()) return inst;
    const QString* saved = bandName_;
    bandName_ = &band.name();
    double design = 0;
    const double content = layoutContainer(band.elements(), run, row, x0, 0, inst, &design);
    bandName_ = saved;
    // A dynamic band keeps its design space below the lowest element: with a 20 mm band, elements
    // designed down to 15 mm and content down to 32 mm, the result is 37 mm. A fixed band keeps
    // its design height even when content runs past it.
    inst.height = band.isDynamic() ? content + std::max(0.0, band.height() - design) : band.height();
    return inst;
}

void Engine::emitBand(const Band& band, BodyRun& run, int row, double x0, std::vector<Entry>& out) {
    Instance inst = renderBand(band, &run, row, x0);
    // Instances with no height and no items are not added to the list.
    if (inst.height <= 0 && inst.items.empty()) return;
    Entry e;
    e.kind = Entry::Kind::Band;
    e.inst = std::move(inst);
    out.push_back(std::move(e));
}

// Band instances in data order, with the group starts and ends between them.
void Engine::generate(BodyRun& run, std::vector<Entry>& out) {
    const ReportBody& body = run.body();
    const int n = run.rowCount();
    const int g = body.groupCount();
    // Only the main report's bands are offset by the margin. Sub-report items are later moved
    // inside their element, which already carries that offset.
    const double x0 = (&body == static_cast<const ReportBody*>(&report_)) ? report_.margin() : 0.0;
    // The title is emitted even with no rows, and it sees row 0.
    emitBand(body.title(), run, 0, x0, out);
    if (n == 0) return;
    for (int i = 0; i < n; ++i) {
        const int level = run.breakLevel(i);
        if (i > 0) {
            // At a break at level L, footers close innermost first, from the deepest group down to
            // L. Each footer sees the previous row, the last one of its group; then headers open
            // from L inward and see the new row.
            for (int k = g - 1; k >= level; --k) {
                emitBand(body.group(k).footer(), run, i - 1, x0, out);
                Entry e;
                e.kind = Entry::Kind::GroupEnd;
                e.level = k;
                out.push_back(std::move(e));
            }
        }
        for (int k = level; k < g; ++k) {
            Entry s;
            s.kind = Entry::Kind::GroupStart;
            s.level = k;
            s.outlineText = displayText(run.rows().valueAt(i, body.group(k).field()), {}).trimmed();
            out.push_back(std::move(s));
            const size_t startIdx = out.size() - 1;
            const size_t before = out.size();
            emitBand(body.group(k).header(), run, i, x0, out);
            // Links the GroupStart to its header, so pagination can reprint the header and use its
            // row. A header that printed nothing leaves -1.
            if (out.size() > before) {
                out[startIdx].headerEntry = int(before);
                out[before].groupHeader = true;
            }
        }
        emitBand(body.detail(), run, i, x0, out);
    }
    // After the last row, every group closes with that row, and the summary follows.
    for (int k = g - 1; k >= 0; --k) {
        emitBand(body.group(k).footer(), run, n - 1, x0, out);
        Entry e;
        e.kind = Entry::Kind::GroupEnd;
        e.level = k;
        out.push_back(std::move(e));
    }
    emitBand(body.summary(), run, n - 1, x0, out);
}

// --- pagination

void Engine::finishPage() {
    if (!pageOpen_) return;
    const Band& footer = report_.pageFooter();
    Instance inst = renderBand(footer, main_.get(), currentRow_, report_.margin());
    // The footer is pinned above the bottom margin at its design height, whatever y_ has reached.
    const double top = doc_.pageSize.height() - report_.margin() - footer.height();
    Page& page = doc_.pages.back();
    const int pageIdx = int(doc_.pages.size()) - 1;
    // Field indices shift by the number of items already on the page, the same way place() records
    // them.
    for (const PageVar& v : inst.pageVars) pageVars_.push_back({pageIdx, int(page.items.size()) + v.item, v.kind});
    for (PageItem& it : inst.items) {
        it.rect.translate(0, top);
        page.items.push_back(std::move(it));
    }
    pageOpen_ = false;
}

// Closes the page under way (its footer sees the last row placed on it) and opens the next,
// whose header sees `nextRow`.
void Engine::startPage(int nextRow) {
    // The old page is finished before currentRow_ moves on, so its footer sees the last row placed
    // there.
    finishPage();
    if (nextRow >= 0) currentRow_ = nextRow;
    doc_.pages.emplace_back();
    pageOpen_ = true;
    hasBody_ = false;
    y_ = report_.margin();
    // The body ends where the page footer's design height begins.
    bodyBottom_ = doc_.pageSize.height() - report_.margin() - report_.pageFooter().height();
    Instance header = renderBand(report_.pageHeader(), main_.get(), currentRow_, report_.margin());
    // The page header is placed as a reprint, so it neither counts as body content nor can break
    // the page itself.
    place(header, true);
    // Only a header that already printed heads a group continuing here; the one whose own
    // placement broke the page is placed next, once.
    for (size_t k = 0; k < openHeaders_.size(); ++k)
        if (openReprint_[k] && openHeaders_[k] >= 0 && size_t(openHeaders_[k]) < placing_)
            place((*entries_)[openHeaders_[k]].inst, true);
}

void Engine::place(const Instance& inst, bool reprint) {
    // A page breaks only once it holds body content. An instance taller than a whole page
    // therefore lands on a fresh page and overflows it, instead of breaking pages without end.
    if (!reprint && hasBody_ && y_ + inst.height > bodyBottom_ + kEps) startPage(inst.row);
    Page& page = doc_.pages.back();
    const int pageIdx = int(doc_.pages.size()) - 1;
    for (OutlineEntry& o : pendingOutline_) {
        o.page = pageIdx;
        doc_.outline.push_back(o);
    }
    pendingOutline_.clear();
    for (const PageVar& v : inst.pageVars) pageVars_.push_back({pageIdx, int(page.items.size()) + v.item, v.kind});
    // Items are copied, because a group header's instance may be placed again on later pages.
    for (PageItem it : inst.items) {
        it.rect.translate(0, y_);
        page.items.push_back(std::move(it));
    }
    y_ += inst.height;
    if (!reprint) hasBody_ = true;
    if (inst.row >= 0) currentRow_ = inst.row;
}

// Adds band heights from `from` through the consecutive group headers and the first band after
// them. Headers of 8 and 6 mm followed by a 5 mm detail give 19 mm.
double Engine::headingHeight(const std::vector<Entry>& entries, size_t from) const {
    double h = 0;
    for (size_t i = from; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.kind != Entry::Kind::Band) continue;
        h += e.inst.height;
        if (!e.groupHeader) break;
    }
    return h;
}

// Starting at a GroupStart, totals the bands up to the first GroupEnd of the same level, nested
// groups' bands included.
double Engine::heightUntilEnd(const std::vector<Entry>& entries, size_t from) const {
    const int level = entries[from].level;
    double h = 0;
    for (size_t i = from + 1; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.kind == Entry::Kind::GroupEnd && e.level == level) break;
        if (e.kind == Entry::Kind::Band) h += e.inst.height;
    }
    return h;
}

Document Engine::run() {
    // The report's beforePrint runs first, before any row is read or band rendered.
    if (report_.beforePrint()) report_.beforePrint()();
    doc_.title = report_.documentTitle();
    doc_.pageSize = report_.pageSize();
    main_ = std::make_unique<BodyRun>(report_, snapshotOf(report_.pipeline()));

    std::vector<Entry> entries;
    generate(*main_, entries);
    // Must be set before the first startPage(), which reads header instances from it to reprint
    // them.
    entries_ = &entries;
    startPage();

    // With no rows, the list holds only the title. It is placed, and the no-data text follows 10
    // mm below it.
    if (main_->rowCount() == 0) {
        for (Entry& e : entries) if (e.kind == Entry::Kind::Band) place(e.inst);
        const double w = report_.usableWidth();
        const FontSpec f{QStringLiteral("Arial"), 10.0, false, false};
        PageItem it;
        it.kind = PageItem::Kind::Text;
        it.rect = QRectF(report_.margin(), y_ + 10.0, w, lineHeightMm(f));
        it.text = Report::noDataMessage();
        it.font = f;
        it.align = Align::Center;
        it.element = QStringLiteral("NoData");
        it.band = QStringLiteral("NoData");
        doc_.pages.back().items.push_back(std::move(it));
    }

    // Measured after the first page header, before any group is open. Keep-together uses it as the
    // body top of a fresh page.
    const double freshTop = y_;  // body top under the page header of a fresh page
    for (size_t i = 0; i < entries.size() && main_->rowCount() > 0; ++i) {
        Entry& e = entries[i];
        placing_ = i;
        switch (e.kind) {
        case Entry::Kind::Band:
            // A group header is never left alone at the foot of a page: it goes over with the
            // headers under it and the first line they head.
            if (e.groupHeader && hasBody_ && y_ + headingHeight(entries, i) > bodyBottom_ + kEps) startPage(e.inst.row);
            place(e.inst);
            break;
        case Entry::Kind::GroupStart: {
            const Group& g = report_.group(e.level);
            // The new page's header sees the group header's row; -1 keeps the current row.
            const int row = e.headerEntry >= 0 ? entries[e.headerEntry].inst.row : -1;
            // A page that holds no body content yet is reused, so no blank page appears.
            if (g.newPage() && hasBody_) {
                startPage(row);
            } else if (g.keepTogether() && hasBody_) {
                const double h = heightUntilEnd(entries, i);
                double reprinted = 0;
                for (size_t k = 0; k < openHeaders_.size(); ++k)
                    if (openReprint_[k] && openHeaders_[k] >= 0) reprinted += entries[openHeaders_[k]].inst.height;
                // Breaks only when the group does not fit here but would fit on a fresh page below
                // the page header and the reprinted enclosing headers. With bodyBottom 280, y 250,
                // group 40, freshTop 30 and reprinted 10: 290 > 280 and 80 <= 280, so it breaks.
                if (y_ + h > bodyBottom_ + kEps && freshTop + reprinted + h <= bodyBottom_ + kEps) startPage(row);
            }
            pendingOutline_.push_back({e.level, e.outlineText, 0});
            openHeaders_.push_back(e.headerEntry);
            // A header that holds a sub-report is never reprinted.
            openReprint_.push_back(g.reprintHeader() && !holdsSubReport(g.header()));
            break;
        }
        case Entry::Kind::GroupEnd:
            // Markers nest as generate() emitted them, so each GroupEnd closes the innermost open
            // group.
            openHeaders_.pop_back();
            openReprint_.pop_back();
            break;
        }
    }
    finishPage();

    const int count = doc_.pageCount();
    for (const PendingVar& v : pageVars_) {
        // These indices stay valid, because items are only ever appended to pages.
        PageItem& it = doc_.pages[v.page].items[v.item];
        switch (v.kind) {
        case SystemVariable::Kind::PageSetDesc: it.text = pageSetText(v.page + 1, count); break;
        case SystemVariable::Kind::PageNo: it.text = QString::number(v.page + 1); break;
        case SystemVariable::Kind::PageCount: it.text = QString::number(count); break;
        }
    }
    return std::move(doc_);
}

}  // namespace

// Each call uses a fresh Engine, so no pagination state carries over between layouts.
Document layout(Report& report) {
    Engine engine(report);
    return engine.run();
}

}  // namespace report
