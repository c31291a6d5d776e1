/*
 * Reads and writes a Document in a binary format through QDataStream pinned to Qt 6.4 encoding.
 * The file holds a magic number and a version, the title, the caption, the page size, then each
 * page as an item count followed by its items, then the outline. save always writes the current
 * version. load accepts versions 1 up to kVersion, reads the caption only from version 2 on, and
 * throws platform::AppError on a wrong header or on any stream error. The Page helpers scan a
 * page's items in order and pick out the text items.
 */
#include "report/page_model.h"

#include <QDataStream>
#include <QFile>
#include <QStringList>

#include "platform/app_error.h"

namespace report {

namespace {

constexpr quint32 kMagic = 0x51565241;  // "QVRA"
// save writes this value and load accepts 1 up to it, so a new field needs a higher number here
// and a version test in load.
constexpr quint16 kVersion = 2;  // 2 added the caption

// The field order here must match operator>> exactly, because the stream carries no names.
QDataStream& operator<<(QDataStream& s, const FontSpec& f) {
    return s << f.family << f.size << f.bold << f.italic;
}
QDataStream& operator>>(QDataStream& s, FontSpec& f) {
    return s >> f.family >> f.size >> f.bold >> f.italic;
}

QDataStream& operator<<(QDataStream& s, const PageItem& it) {
    // Both enums are written as single bytes and read back into quint8 before being checked.
    s << quint8(it.kind) << it.rect << it.text << it.font << quint8(it.align) << it.color
      << it.fill << it.penWidth << it.element << it.band;
    // A flag goes before the image, so a null image costs one byte and the reader knows whether an
    // image follows.
    s << !it.image.isNull();
    if (!it.image.isNull()) s << it.image;
    return s;
}
QDataStream& operator>>(QDataStream& s, PageItem& it) {
    quint8 kind = 0, align = 0;
    bool hasImage = false;
    s >> kind >> it.rect >> it.text >> it.font >> align >> it.color >> it.fill >> it.penWidth
      >> it.element >> it.band >> hasImage;
    // An out-of-range kind or alignment marks the stream corrupt, which stops load's loops and
    // makes load throw the damaged-file error.
    if (kind > quint8(PageItem::Kind::Image) || align > quint8(Align::Right))
        s.setStatus(QDataStream::ReadCorruptData);
    it.kind = PageItem::Kind(kind);
    it.align = Align(align);
    if (hasImage) s >> it.image;
    return s;
}

}  // namespace

// The pointers point into items and stay valid only while the page's vector is left unchanged.
std::vector<const PageItem*> Page::textsOf(const QString& element) const {
    std::vector<const PageItem*> out;
    for (const auto& it : items)
        if (it.isText() && it.element == element) out.push_back(&it);
    return out;
}

const PageItem* Page::firstText(const QString& element) const {
    for (const auto& it : items)
        if (it.isText() && it.element == element) return &it;
    return nullptr;
}

// Texts of every element, in item order; lines, rectangles and images are skipped.
QStringList Page::texts() const {
    QStringList out;
    for (const auto& it : items)
        if (it.isText()) out << it.text;
    return out;
}

void Document::save(QIODevice& out) const {
    QDataStream s(&out);
    // Pinned so that the encoding does not depend on the Qt version in use; load pins the same
    // version.
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << kVersion << title << caption << pageSize << quint32(pages.size());
    for (const auto& p : pages) {
        s << quint32(p.items.size());
        for (const auto& it : p.items) s << it;
    }
    s << quint32(outline.size());
    for (const auto& o : outline) s << qint32(o.level) << o.text << qint32(o.page);
}

Document Document::load(QIODevice& in) {
    QDataStream s(&in);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    s >> magic >> version;
    // Checked before anything else is read, so a foreign file gets the "not a report file" message
    // rather than the damaged-file one.
    if (magic != kMagic || version < 1 || version > kVersion)
        throw platform::AppError(QStringLiteral("O arquivo não é um arquivo de relatório válido."));
    Document d;
    quint32 nPages = 0;
    s >> d.title;
    // Version 1 files have no caption; it stays empty, and shownTitle falls back to the title.
    if (version >= 2) s >> d.caption;
    s >> d.pageSize >> nPages;
    // A damaged count must not make us allocate the world before the stream runs dry.
    for (quint32 i = 0; i < nPages && s.status() == QDataStream::Ok; ++i) {
        Page p;
        quint32 nItems = 0;
        s >> nItems;
        for (quint32 j = 0; j < nItems && s.status() == QDataStream::Ok; ++j) {
            PageItem it;
            s >> it;
            p.items.push_back(std::move(it));
        }
        d.pages.push_back(std::move(p));
    }
    quint32 nOutline = 0;
    s >> nOutline;
    for (quint32 i = 0; i < nOutline && s.status() == QDataStream::Ok; ++i) {
        OutlineEntry o;
        qint32 level = 0, page = 0;
        s >> level >> o.text >> page;
        o.level = level;
        o.page = page;
        d.outline.push_back(o);
    }
    // Any failure in the loops ends here, including a truncated file or a bad kind or alignment;
    // no partial Document is returned.
    if (s.status() != QDataStream::Ok)
        throw platform::AppError(QStringLiteral("O arquivo de relatório está danificado."));
    return d;
}

Document Document::loadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::AppError(QStringLiteral("Não foi possível abrir o arquivo: ") + path);
    return load(f);
}

}  // namespace report
