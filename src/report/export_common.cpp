#include "report/export_common.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "platform/files.h"

namespace report::detail {

platform::AppError cannotWrite(const QString& path, const QString& systemReason) {
    const QFileInfo fi(path);
    const QString reason = !QFileInfo::exists(fi.absolutePath())
                               ? QStringLiteral("a pasta \"%1\" não existe").arg(QDir::toNativeSeparators(fi.absolutePath()))
                           : fi.isDir() ? QStringLiteral("é uma pasta")
                                        : systemReason;
    return platform::AppError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, reason));
}

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A name beside `path` that nothing has yet: the name followed by a random suffix, as a safe
// save names its temporary.
QString unusedNameBeside(const QString& path) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (;;) {
        QString name = path + QLatin1Char('.');
        for (int i = 0; i < 6; ++i) name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(36)]);
        if (!QFileInfo::exists(name)) return name;
    }
}

// A link is replaced where it points, as a safe save does.
QString resolved(const QString& target) {
    const QFileInfo fi(target);
    return fi.isSymLink() ? fi.symLinkTarget() : target;
}

// Replaces `to` in one step.
bool renameOver(const QString& from, const QString& to, QString& why) {
    std::error_code ec;
    std::filesystem::rename(QFileInfo(from).filesystemFilePath(), QFileInfo(to).filesystemFilePath(), ec);
    if (ec) why = QString::fromLocal8Bit(ec.message());
    return !ec;
}

}  // namespace

FileSet::~FileSet() {
    for (const Entry& e : entries_) QFile::remove(e.temporary);
}

std::unique_ptr<QFile> FileSet::create(const QString& target) {
    if (QFileInfo(target).isDir()) throw cannotWrite(target, QString());
    const QString real = resolved(target);
    for (;;) {
        auto f = std::make_unique<QFile>(unusedNameBeside(real));
        if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            entries_.push_back({target, f->fileName()});
            // The file replaced keeps its permissions.
            if (QFileInfo::exists(real)) f->setPermissions(QFileInfo(real).permissions());
            return f;
        }
        if (!f->exists()) throw cannotWrite(target, f->errorString());
    }
}

const FileSet::Entry& FileSet::entryOf(const QString& target) const {
    for (const Entry& e : entries_)
        if (e.target == target) return e;
    throw platform::AppError(QStringLiteral("Arquivo fora da exportação: ") + target);
}

void FileSet::write(const QString& target, const QByteArray& data) {
    const std::unique_ptr<QFile> f = create(target);
    // A write cut short (a full disk) says nothing of why: the next one, refused, does.
    for (qint64 done = 0, n = 0; done < data.size(); done += n) {
        n = f->write(data.constData() + done, data.size() - done);
        if (n <= 0) throw cannotWrite(target, f->errorString());
    }
    if (!platform::syncToDisk(*f)) throw cannotWrite(target, systemReason(errno));
    f->close();
    if (f->error() != QFileDevice::NoError) throw cannotWrite(target, f->errorString());
}

QString FileSet::temporaryFor(const QString& target) { return create(target)->fileName(); }

void FileSet::written(const QString& target) {
    QFile f(entryOf(target).temporary);
    if (!f.open(QIODevice::ReadWrite)) throw cannotWrite(target, f.errorString());
    if (!platform::syncToDisk(f)) throw cannotWrite(target, systemReason(errno));
}

QStringList FileSet::commit() {
    const size_t n = entries_.size();
    QStringList targets;
    std::vector<QString> real, aside(n);
    for (const Entry& e : entries_) {
        targets << e.target;
        real.push_back(resolved(e.target));
    }
    QString why;
    if (n == 1) {
        // One file replaces the older one in one step: there is never a moment without either.
        if (!renameOver(entries_[0].temporary, real[0], why)) throw cannotWrite(targets[0], why);
        entries_.clear();
        return targets;
    }
    // Several files: the older ones are moved aside first, so that a failure midway can put
    // every one of them back.
    size_t placed = 0;
    auto undo = [&](size_t failed) {
        const platform::AppError error = cannotWrite(targets[qsizetype(failed)], why);
        QString ignored;
        for (size_t i = 0; i < placed; ++i) QFile::remove(real[i]);
        for (size_t i = 0; i < n; ++i)
            if (!aside[i].isEmpty()) renameOver(aside[i], real[i], ignored);
        return error;
    };
    for (size_t i = 0; i < n; ++i) {
        if (!QFileInfo::exists(real[i])) continue;
        const QString name = unusedNameBeside(real[i]);
        if (!renameOver(real[i], name, why)) throw undo(i);
        aside[i] = name;
    }
    for (; placed < n; ++placed)
        if (!renameOver(entries_[placed].temporary, real[placed], why)) throw undo(placed);
    entries_.clear();
    for (const QString& a : aside)
        if (!a.isEmpty()) QFile::remove(a);
    return targets;
}

QByteArray inMemory(const std::function<void(QIODevice&)>& write) {
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    write(buf);
    return data;
}

QByteArray pngOf(const QImage& image) {
    return inMemory([&](QIODevice& out) { image.save(&out, "PNG"); });
}

double anchorOf(const PageItem& it) {
    return it.align == Align::Left ? it.rect.left() : it.align == Align::Right ? it.rect.right() : it.rect.center().x();
}

std::vector<std::vector<const PageItem*>> textLines(const Page& page) {
    std::vector<const PageItem*> texts;
    for (const PageItem& it : page.items)
        if (it.isText() && !it.text.trimmed().isEmpty()) texts.push_back(&it);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const PageItem*>> lines;
    for (const PageItem* it : texts) {
        if (lines.empty() || it->rect.top() - lines.back().front()->rect.top() > 1.0) lines.emplace_back();
        lines.back().push_back(it);
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const PageItem* a, const PageItem* b) { return anchorOf(*a) < anchorOf(*b); });
    return lines;
}

std::vector<TextRow> textRows(const Document& doc) {
    std::vector<TextRow> rows;
    int row = 0;
    for (const Page& p : doc.pages) {
        const size_t before = rows.size();
        for (auto& line : textLines(p)) rows.push_back({row++, std::move(line)});
        if (rows.size() > before) ++row;
    }
    return rows;
}

bool parseNumber(const QString& text, NumberText& n) {
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+)(?:,(\\d+))?( %)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const QString digits = m.captured(2).remove(QLatin1Char('.'));
    const QString frac = m.captured(3);
    if (digits.size() + frac.size() > 15) return false;
    bool ok = false;
    n.value = (digits + QLatin1Char('.') + (frac.isEmpty() ? QStringLiteral("0") : frac)).toDouble(&ok);
    if (m.captured(1) == QLatin1String("-")) n.value = -n.value;
    n.percent = !m.captured(4).isEmpty();
    n.grouped = m.captured(2).contains(QLatin1Char('.'));
    n.decimals = int(frac.size());
    n.intDigits = int(digits.size());
    n.leadingZeros = digits.size() > 1 && digits.startsWith(QLatin1Char('0'));
    return ok;
}

QString RowCell::text() const {
    QStringList parts;
    for (const PageItem* it : texts) parts << it->text;
    return parts.join(QLatin1Char(' '));
}

bool RowCell::bold() const {
    return std::all_of(texts.begin(), texts.end(), [](const PageItem* it) { return it->font.bold; });
}

std::vector<RowCell> rowCells(const std::vector<const PageItem*>& texts,
                              const std::function<int(const PageItem&)>& columnOf,
                              const std::function<bool(const PageItem&)>& isNumber) {
    const size_t n = texts.size();
    std::vector<int> cols(n);
    std::vector<bool> numbers(n);
    for (size_t i = 0; i < n; ++i) {
        cols[i] = columnOf(*texts[i]);
        numbers[i] = isNumber(*texts[i]);
    }
    std::vector<int> nextAmount(n + 1, INT_MAX);  // the column of the first amount from i on
    for (size_t i = n; i-- > 0;) nextAmount[i] = numbers[i] ? cols[i] : nextAmount[i + 1];

    std::vector<RowCell> cells;
    for (size_t i = 0; i < n; ++i) {
        const int col = cols[i];
        const bool number = numbers[i];
        if (cells.empty() || col > cells.back().col) {
            cells.push_back({col, number, {texts[i]}});
            continue;
        }
        RowCell& last = cells.back();
        if (!number && !last.number && last.col + 1 >= nextAmount[i + 1]) {
            last.texts.push_back(texts[i]);
            continue;
        }
        const int leftFree = cells.size() > 1 ? cells[cells.size() - 2].col + 1 : 0;
        if (number && !last.number && last.col == col && col - 1 >= leftFree) {
            last.col = col - 1;
            cells.push_back({col, number, {texts[i]}});
            continue;
        }
        cells.push_back({last.col + 1, number, {texts[i]}});
    }
    return cells;
}

}  // namespace report::detail
