#pragma once
// The definition of a banded report: page, bands, groups, named elements, sub-reports,
// regions and print-time events. Layouts build one with this API and hand it to the engine
// (engine.h), which lays it out into a page model (page_model.h). For example:
//
//   report::DatasetPipeline dados(cdsQ2);
//   report::Report r(&dados);
//   report::Group& parte = r.addGroup("ppGroup1", "QUADRO");
//   parte.setNewPage(true);
//   auto& legenda = parte.header().addLabel("ppLblTitulo", {19.6, 9, 251.4, 4}, {}, bold9, Align::Center);
//   parte.header().setBeforePrint([&](report::PrintContext& c) {
//       legenda.setCaption(c.text("QUADRO") == "1" ? "RECEITAS VINCULADAS (EXETO FUNDEB)" : "FUNDEB");
//   });
//   parte.header().addDBCalc("ppSoma1", {180.2, 0, 28.8, 4}, "PREV_INICIAL", bold8, Align::Right,
//                            "#,0.00;-#,0.00").setResetGroup(&parte).setLookAhead(true);
//   r.detail().addDBText("ppDBNome", {63.5, 0, 116.7, 4}, "NOMRE");
//   report::preview(r);  // or report::writePdf(report::layout(r), file)
//
// Positions are millimetres; left edges from the page's left margin, tops from the band's top.
#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "report/page_model.h"
#include "report/pipeline.h"

namespace report {

class Band;
class Group;
class PrintContext;
class ReportBody;

// A position and size in millimetres, from the band's (or region's) top-left corner; left
// is measured from the page's left margin.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

enum class Grow : quint8 {
    None,    // one line, cut at the box's width
    Width,   // one line, the box widens to the text (away from its alignment edge)
    Height,  // words wrap inside the width; the box grows downwards
};

class Element {
public:
    enum class Type { Label, DBText, DBCalc, SystemVariable, Line, Shape, Image, Region, SubReport };
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Type type() const { return type_; }
    const QString& name() const { return name_; }
    const Box& box() const { return box_; }
    void setBox(const Box& b) { box_ = b; }

    // Set by print-time events; it stays until changed.
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // Keeps its design distance below `other`, in the same container, as `other` grows or
    // shrinks. Below a sub-report it also clears the sub-reports standing beside that one.
    Element* shiftRelativeTo() const { return shiftTo_; }
    void setShiftRelativeTo(Element* other) { shiftTo_ = other; }

protected:
    Element(Type t, QString name, Box b) : type_(t), name_(std::move(name)), box_(b) {}

private:
    Type type_;
    QString name_;
    Box box_;
    bool visible_ = true;
    Element* shiftTo_ = nullptr;
};

class TextElement : public Element {
public:
    const FontSpec& font() const { return font_; }
    TextElement& setFont(const FontSpec& f) { font_ = f; return *this; }
    TextElement& setBold(bool b) { font_.bold = b; return *this; }
    Align align() const { return align_; }
    TextElement& setAlign(Align a) { align_ = a; return *this; }
    Grow grow() const { return grow_; }
    TextElement& setGrow(Grow g) { grow_ = g; return *this; }
    const QColor& color() const { return color_; }
    TextElement& setColor(const QColor& c) { color_ = c; return *this; }

protected:
    TextElement(Type t, QString name, Box b, FontSpec f, Align a)
        : Element(t, std::move(name), b), font_(std::move(f)), align_(a) {}

private:
    FontSpec font_;
    Align align_;
    Grow grow_ = Grow::None;
    QColor color_ = Qt::black;
};

// A fixed text, or one that an event sets at print time.
class Label : public TextElement {
public:
    Label(QString name, Box b, QString caption, FontSpec f, Align a)
        : TextElement(Type::Label, std::move(name), b, std::move(f), a), caption_(std::move(caption)) {}
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }

private:
    QString caption_;
};

// A field of the current row: of the band's own pipeline, or of `pipeline` when given
// (e.g. the entity record in the page header, which reads that pipeline's first row).
class DBText : public TextElement {
public:
    DBText(QString name, Box b, QString field, FontSpec f, Align a, QString format, Pipeline* pipeline)
        : TextElement(Type::DBText, std::move(name), b, std::move(f), a), field_(std::move(field)),
          format_(std::move(format)), pipeline_(pipeline) {}
    const QString& field() const { return field_; }
    const QString& displayFormat() const { return format_; }
    DBText& setDisplayFormat(const QString& f) { format_ = f; return *this; }
    Pipeline* pipeline() const { return pipeline_; }

private:
    QString field_;
    QString format_;
    Pipeline* pipeline_;
};

// The sum of a field over the rows of the band's pipeline: since the start of `resetGroup`'s
// current group (of the whole report when none), up to the current row; with look-ahead,
// over the whole group, so that a group header can show the sum of the rows below it.
// Every row counts, whatever bands or elements its events hid.
class DBCalc : public TextElement {
public:
    DBCalc(QString name, Box b, QString field, FontSpec f, Align a, QString format)
        : TextElement(Type::DBCalc, std::move(name), b, std::move(f), a), field_(std::move(field)),
          format_(std::move(format)) {}
    const QString& field() const { return field_; }
    const QString& displayFormat() const { return format_; }
    DBCalc& setDisplayFormat(const QString& f) { format_ = f; return *this; }
    Group* resetGroup() const { return reset_; }
    DBCalc& setResetGroup(Group* g) { reset_ = g; return *this; }
    bool lookAhead() const { return lookAhead_; }
    DBCalc& setLookAhead(bool on) { lookAhead_ = on; return *this; }

private:
    QString field_;
    QString format_;
    Group* reset_ = nullptr;
    bool lookAhead_ = false;
};

// Page numbering, filled in once the page count is known.
class SystemVariable : public TextElement {
public:
    enum class Kind { PageSetDesc, PageNo, PageCount };
    SystemVariable(QString name, Box b, Kind k, FontSpec f, Align a)
        : TextElement(Type::SystemVariable, std::move(name), b, std::move(f), a), kind_(k) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// A horizontal line along the top of its box (vertical along the left when the box is
// taller than wide). Weight in points: 0.75 thin, 1.5 thick.
class Line : public Element {
public:
    Line(QString name, Box b, double weightPt) : Element(Type::Line, std::move(name), b), weight_(weightPt) {}
    double weight() const { return weight_; }
    void setWeight(double pt) { weight_ = pt; }
    bool isVertical() const { return box().height > box().width; }

private:
    double weight_;
};

class Shape : public Element {
public:
    Shape(QString name, Box b, QColor fill) : Element(Type::Shape, std::move(name), b), fill_(fill) {}
    const QColor& fill() const { return fill_; }
    void setFill(const QColor& c) { fill_ = c; }
    double outlineWeight() const { return outline_; }
    void setOutlineWeight(double pt) { outline_ = pt; }

private:
    QColor fill_;
    double outline_ = 0.0;
};

// A picture from a BLOB field (first row of its pipeline), centred in its box, aspect kept.
class DBImage : public Element {
public:
    DBImage(QString name, Box b, QString field, Pipeline* pipeline)
        : Element(Type::Image, std::move(name), b), field_(std::move(field)), pipeline_(pipeline) {}
    const QString& field() const { return field_; }
    Pipeline* pipeline() const { return pipeline_; }

private:
    QString field_;
    Pipeline* pipeline_;
};

class Region;
class SubReport;

// What holds elements: bands and regions.
class ElementContainer {
public:
    virtual ~ElementContainer() = default;

    Label& addLabel(const QString& name, Box b, const QString& caption, FontSpec f = {}, Align a = Align::Left);
    DBText& addDBText(const QString& name, Box b, const QString& field, FontSpec f = {},
                      Align a = Align::Left, const QString& format = {}, Pipeline* pipeline = nullptr);
    DBCalc& addDBCalc(const QString& name, Box b, const QString& field, FontSpec f = {},
                      Align a = Align::Right, const QString& format = {});
    SystemVariable& addSystemVariable(const QString& name, Box b, SystemVariable::Kind k,
                                      FontSpec f = {}, Align a = Align::Right);
    Line& addLine(const QString& name, Box b, double weightPt = 0.75);
    Shape& addShape(const QString& name, Box b, const QColor& fill);
    DBImage& addImage(const QString& name, Box b, Pipeline& pipeline, const QString& field);
    Region& addRegion(const QString& name, Box b);
    SubReport& addSubReport(const QString& name, Box b, Pipeline& pipeline);

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    Element* findElement(const QString& name) const;  // also inside regions and sub-reports

private:
    template <class T> T& add(std::unique_ptr<T> e);
    std::vector<std::unique_ptr<Element>> elements_;
};

// Elements kept together; it moves with the element it shifts relative to, and with
// `stretch` it grows with what it holds.
class Region : public Element, public ElementContainer {
public:
    Region(QString name, Box b) : Element(Type::Region, std::move(name), b) {}
    bool stretches() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }

private:
    bool stretch_ = true;
};

class PrintContext {
public:
    PrintContext(const Pipeline& rows, Band& band) : rows_(rows), band_(band) {}
    // The current row of the band's pipeline (in a group footer: the group's last row).
    QVariant value(const QString& field) const { return rows_.value(field); }
    QString text(const QString& field) const { return displayText(value(field), {}); }
    bool isNull(const QString& field) const { return !value(field).isValid(); }
    Band& band() const { return band_; }

private:
    const Pipeline& rows_;
    Band& band_;
};

class Band : public ElementContainer {
public:
    enum class Kind { PageHeader, PageFooter, Title, GroupHeader, GroupFooter, Detail, Summary };
    using Event = std::function<void(PrintContext&)>;

    Band(Kind k, QString name, double height = 0) : kind_(k), name_(std::move(name)), height_(height) {}
    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    double height() const { return height_; }
    void setHeight(double mm) { height_ = mm; }
    // A dynamic band follows its content: it grows and shrinks with the texts, regions and
    // sub-reports it holds, keeping the space under its lowest element.
    bool isDynamic() const { return dynamic_; }
    void setDynamic(bool on) { dynamic_ = on; }

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // Runs once per band instance, before it is measured.
    void setBeforePrint(Event e) { beforePrint_ = std::move(e); }
    const Event& beforePrint() const { return beforePrint_; }

private:
    Kind kind_;
    QString name_;
    double height_;
    bool dynamic_ = false;
    bool visible_ = true;
    Event beforePrint_;
};

class Group {
public:
    Group(QString name, QString field)
        : name_(std::move(name)), field_(std::move(field)),
          header_(Band::Kind::GroupHeader, name_ + QStringLiteral("Header")),
          footer_(Band::Kind::GroupFooter, name_ + QStringLiteral("Footer")) {}
    const QString& name() const { return name_; }
    const QString& field() const { return field_; }
    Band& header() { return header_; }
    Band& footer() { return footer_; }
    const Band& header() const { return header_; }
    const Band& footer() const { return footer_; }

    // Each group starts on a new page (never leaving a blank first page).
    bool newPage() const { return newPage_; }
    Group& setNewPage(bool on) { newPage_ = on; return *this; }
    // The header is printed again at the top of each further page of the group (default on);
    // never a header that holds a sub-report.
    bool reprintHeader() const { return reprint_; }
    Group& setReprintHeader(bool on) { reprint_ = on; return *this; }
    // A group that does not fit on the rest of the page but fits on a fresh one starts there.
    bool keepTogether() const { return keepTogether_; }
    Group& setKeepTogether(bool on) { keepTogether_ = on; return *this; }

private:
    QString name_;
    QString field_;
    Band header_;
    Band footer_;
    bool newPage_ = false;
    bool reprint_ = true;
    bool keepTogether_ = false;
};

// What a report and its sub-reports share: a pipeline, groups (outermost first), title,
// detail and summary bands.
class ReportBody {
public:
    explicit ReportBody(Pipeline* pipeline = nullptr);
    virtual ~ReportBody() = default;
    ReportBody(const ReportBody&) = delete;
    ReportBody& operator=(const ReportBody&) = delete;

    Pipeline* pipeline() const { return pipeline_; }
    void setPipeline(Pipeline* p) { pipeline_ = p; }

    Band& title() { return title_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    const Band& title() const { return title_; }
    const Band& detail() const { return detail_; }
    const Band& summary() const { return summary_; }

    // Groups nest in the order they are added: a break of an outer group breaks the inner ones.
    Group& addGroup(const QString& name, const QString& field);
    int groupCount() const { return int(groups_.size()); }
    Group& group(int i) { return *groups_[i]; }
    const Group& group(int i) const { return *groups_[i]; }
    Group* findGroup(const QString& name) const;

    virtual std::vector<const Band*> bands() const;
    Element* findElement(const QString& name) const;
    Band* findBand(const QString& name) const;
    template <class T> T& element(const QString& name) const;  // throws AppError when missing

private:
    Pipeline* pipeline_;
    Band title_{Band::Kind::Title, QStringLiteral("Title")};
    Band detail_{Band::Kind::Detail, QStringLiteral("Detail")};
    Band summary_{Band::Kind::Summary, QStringLiteral("Summary")};
    std::vector<std::unique_ptr<Group>> groups_;
};

// A report inside a band, with its own pipeline, groups and bands; it prints all its rows
// where it stands and makes its band as tall as it is. Its elements may draw outside its width.
class SubReport : public Element {
public:
    SubReport(QString name, Box b, Pipeline& pipeline) : Element(Type::SubReport, std::move(name), b), body_(&pipeline) {}
    ReportBody& body() { return body_; }
    const ReportBody& body() const { return body_; }

private:
    ReportBody body_;
};

enum class Orientation { Portrait, Landscape };

class Report : public ReportBody {
public:
    explicit Report(Pipeline* pipeline = nullptr) : ReportBody(pipeline) {}

    // A4 by default; margins on all four sides.
    void setPage(Orientation o, double marginMm = 6.35) { orientation_ = o; margin_ = marginMm; }
    Orientation orientation() const { return orientation_; }
    double margin() const { return margin_; }
    QSizeF pageSize() const;  // mm, as oriented
    double usableWidth() const { return pageSize().width() - 2 * margin_; }

    Band& pageHeader() { return pageHeader_; }
    Band& pageFooter() { return pageFooter_; }
    const Band& pageHeader() const { return pageHeader_; }
    const Band& pageFooter() const { return pageFooter_; }

    // Runs each time the report starts, on any device.
    void setBeforePrint(std::function<void()> e) { beforePrint_ = std::move(e); }
    const std::function<void()>& beforePrint() const { return beforePrint_; }

    const QString& documentTitle() const { return docTitle_; }
    void setDocumentTitle(const QString& t) { docTitle_ = t; }

    std::vector<const Band*> bands() const override;

    static QString noDataMessage();

private:
    Orientation orientation_ = Orientation::Landscape;
    double margin_ = 6.35;
    Band pageHeader_{Band::Kind::PageHeader, QStringLiteral("PageHeader")};
    Band pageFooter_{Band::Kind::PageFooter, QStringLiteral("PageFooter")};
    std::function<void()> beforePrint_;
    QString docTitle_ = QStringLiteral("Report");
};

}  // namespace report

#include "platform/app_error.h"

template <class T> T& report::ReportBody::element(const QString& name) const {
    T* e = dynamic_cast<T*>(findElement(name));
    if (!e) throw platform::AppError(QStringLiteral("Elemento não encontrado no relatório: ") + name);
    return *e;
}
