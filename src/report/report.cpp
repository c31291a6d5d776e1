/*
 * Implements the element containers and the band lists of a banded report. ElementContainer owns
 * its elements through unique_ptr, and each add method returns a reference to the new element so
 * the caller can go on configuring it. ReportBody lists its bands in print order, and Report puts
 * its page header before that list and its page footer after it. Name lookups walk that list, so
 * the first match in print order wins.
 */
#include "report/report.h"

namespace report {

template <class T> T& ElementContainer::add(std::unique_ptr<T> e) {
    // The reference is taken before the move, because e is empty after push_back; the element
    // keeps its address, since the vector holds only the pointer.
    T& ref = *e;
    elements_.push_back(std::move(e));
    return ref;
}

Label& ElementContainer::addLabel(const QString& name, Box b, const QString& caption, FontSpec f, Align a) {
    return add(std::make_unique<Label>(name, b, caption, std::move(f), a));
}

DBText& ElementContainer::addDBText(const QString& name, Box b, const QString& field, FontSpec f,
                                   Align a, const QString& format, Pipeline* pipeline) {
    return add(std::make_unique<DBText>(name, b, field, std::move(f), a, format, pipeline));
}

DBCalc& ElementContainer::addDBCalc(const QString& name, Box b, const QString& field, FontSpec f,
                                   Align a, const QString& format) {
    return add(std::make_unique<DBCalc>(name, b, field, std::move(f), a, format));
}

SystemVariable& ElementContainer::addSystemVariable(const QString& name, Box b, SystemVariable::Kind k,
                                                    FontSpec f, Align a) {
    return add(std::make_unique<SystemVariable>(name, b, k, std::move(f), a));
}

Line& ElementContainer::addLine(const QString& name, Box b, double weightPt) {
    return add(std::make_unique<Line>(name, b, weightPt));
}

Shape& ElementContainer::addShape(const QString& name, Box b, const QColor& fill) {
    return add(std::make_unique<Shape>(name, b, fill));
}

DBImage& ElementContainer::addImage(const QString& name, Box b, Pipeline& pipeline, const QString& field) {
    return add(std::make_unique<DBImage>(name, b, field, &pipeline));
}

Region& ElementContainer::addRegion(const QString& name, Box b) {
    return add(std::make_unique<Region>(name, b));
}

SubReport& ElementContainer::addSubReport(const QString& name, Box b, Pipeline& pipeline) {
    return add(std::make_unique<SubReport>(name, b, pipeline));
}

// The search is depth-first in insertion order: it checks each element's own name, then looks
// inside it if it is a region or sub-report, before moving to the next element.
Element* ElementContainer::findElement(const QString& name) const {
    for (const auto& e : elements_) {
        if (e->name() == name) return e.get();
        if (auto* r = dynamic_cast<Region*>(e.get()))
            if (Element* inner = r->findElement(name)) return inner;
        if (auto* s = dynamic_cast<SubReport*>(e.get()))
            if (Element* inner = s->body().findElement(name)) return inner;
    }
    return nullptr;
}

ReportBody::ReportBody(Pipeline* pipeline) : pipeline_(pipeline) {}

Group& ReportBody::addGroup(const QString& name, const QString& field) {
    groups_.push_back(std::make_unique<Group>(name, field));
    return *groups_.back();
}

Group* ReportBody::findGroup(const QString& name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

std::vector<const Band*> ReportBody::bands() const {
    std::vector<const Band*> out{&title_};
    for (const auto& g : groups_) out.push_back(&g->header());
    out.push_back(&detail_);
    // Footers go in reverse so that nesting closes innermost first: with groups A then B, the
    // order is A header, B header, detail, B footer, A footer.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) out.push_back(&(*it)->footer());
    out.push_back(&summary_);
    return out;
}

Element* ReportBody::findElement(const QString& name) const {
    for (const Band* b : bands())
        if (Element* e = b->findElement(name)) return e;
    return nullptr;
}

Band* ReportBody::findBand(const QString& name) const {
    for (const Band* b : bands())
        if (b->name() == name) return const_cast<Band*>(b);
    return nullptr;
}

QSizeF Report::pageSize() const {
    // A4 in millimetres, with the sides swapped by orientation, so landscape is 297 wide by 210
    // high.
    return orientation_ == Orientation::Landscape ? QSizeF(297.0, 210.0) : QSizeF(210.0, 297.0);
}

std::vector<const Band*> Report::bands() const {
    // Because bands() is virtual, findElement and findBand on a Report also search the page header
    // and footer.
    std::vector<const Band*> out{&pageHeader_};
    for (const Band* b : ReportBody::bands()) out.push_back(b);
    out.push_back(&pageFooter_);
    return out;
}

QString Report::noDataMessage() {
    return QStringLiteral("Não há dados para imprimir.");
}

}  // namespace report
