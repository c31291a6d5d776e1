#include "platform/ini_file.h"

#include "platform/app_error.h"
#include "platform/cp1252.h"
#include "platform/file_set.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace platform {

namespace {

enum class Encoding { Cp1252, Utf8 };

// One line as it stands on disk: its bytes and the line end that follows them ("\r\n", "\n",
// "\r", or nothing for a last line without one).
struct RawLine {
    QByteArray bytes;
    QByteArray end;
};

// The file as read, kept byte for byte so that a write can leave every other line alone.
// The suite's other modules read it as Windows-1252; only a file that already holds UTF-8
// (a BOM or valid multi-byte sequences) is taken as UTF-8.
struct IniText {
    QByteArray bom;
    QList<RawLine> raw;
    QStringList lines;  // raw decoded, one per raw line
    Encoding encoding = Encoding::Cp1252;
};

QString decode(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out += QChar(cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// False (and the first character without a place in the file's encoding) when `text` cannot
// be written without loss.
bool encode(const QString& text, Encoding encoding, QByteArray* out, QString* offending)
{
    if (encoding == Encoding::Utf8) {
        *out = text.toUtf8();
        return true;
    }
    out->clear();
    out->reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = unicodeToCp1252(text[i].unicode());
        if (b < 0) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            *offending = text.mid(i, pair ? 2 : 1);
            return false;
        }
        out->append(char(b));
    }
    return true;
}

Encoding encodingOf(const QByteArray& body, bool bom)
{
    const bool ascii = std::all_of(body.begin(), body.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && !bom)
        return Encoding::Cp1252;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(body);  // lazy: converting runs the check
    return utf8.hasError() ? Encoding::Cp1252 : Encoding::Utf8;
}

IniText load(const QString& path)
{
    IniText text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text.bom = bytes.left(3);
        bytes.remove(0, 3);
    }
    text.encoding = encodingOf(bytes, !text.bom.isEmpty());
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        const qsizetype endSize = (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        text.raw.push_back({bytes.mid(start, i - start), bytes.mid(i, endSize)});
        i += endSize - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        text.raw.push_back({bytes.mid(start), QByteArray()});
    for (const RawLine& line : text.raw)
        text.lines << decode(line.bytes, text.encoding);
    return text;
}

// The line end for a line added after `after`: that line's own, else the file's first, else "\n".
QByteArray lineEndAfter(const IniText& text, qsizetype after)
{
    if (after >= 0 && after < text.raw.size() && !text.raw[after].end.isEmpty())
        return text.raw[after].end;
    for (const RawLine& line : text.raw) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\n");
}

// "[name]" -> name; anything else -> null.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    QString name = t.mid(1, close - 1).trimmed();
    if (name.isNull())
        name = QLatin1String("");
    return name;
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';'));
}

// Splits "key=value"; false for lines that are not of that form.
bool splitEntry(const QString& line, QString* key, QString* value)
{
    if (isComment(line))
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty())
        return false;
    *key = k;
    *value = line.mid(eq + 1).trimmed();
    return true;
}

QString unquote(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Index range [begin, end) of the body of the first section called `section`; begin = -1 when absent.
std::pair<qsizetype, qsizetype> findSection(const QStringList& lines, const QString& section)
{
    const QString wanted = section.trimmed();
    qsizetype begin = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (name.isNull())
            continue;
        if (begin >= 0)
            return {begin, i};
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            begin = i + 1;
    }
    return {begin, lines.size()};
}

}  // namespace

IniFile::IniFile(const QString& path)
    : path_(path)
{
}

QString IniFile::resolvedPath() const
{
    const QFileInfo info(path_);
    const QString folder = path_.contains(QLatin1Char('/')) ? info.path() : QString();
    return findFileNoCase(folder, info.fileName());
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const IniText text = load(resolvedPath());
    const auto [begin, end] = findSection(text.lines, section);
    if (begin < 0)
        return defaultValue;
    const QString wanted = key.trimmed();
    QString k, v;
    for (qsizetype i = begin; i < end; ++i) {
        if (splitEntry(text.lines[i], &k, &v) && k.compare(wanted, Qt::CaseInsensitive) == 0)
            return unquote(v);
    }
    return defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    const QString path = resolvedPath();
    IniText text = load(path);
    const QString entry = key.trimmed() + QLatin1Char('=') + value;
    QByteArray entryBytes, headerBytes;
    QString offending;
    if (!encode(entry, text.encoding, &entryBytes, &offending)
        || !encode(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'), text.encoding, &headerBytes,
                   &offending))
        throw AppError(QStringLiteral("Não é possível gravar o caractere \"%1\" no arquivo %2, "
                                      "que está em Windows-1252.")
                           .arg(offending, path));

    // Adds `bytes` as a line after line `after`, which gets a line end if it had none.
    auto insertLine = [&text](qsizetype after, const QByteArray& bytes) {
        const QByteArray end = lineEndAfter(text, after);
        if (after >= 0 && text.raw[after].end.isEmpty())
            text.raw[after].end = end;
        text.raw.insert(after + 1, RawLine{bytes, end});
        text.lines.insert(after + 1, QString());
    };

    const auto [begin, end] = findSection(text.lines, section);
    if (begin < 0) {
        qsizetype last = text.raw.size() - 1;
        if (last >= 0 && !text.lines[last].trimmed().isEmpty())
            insertLine(last++, QByteArray());
        insertLine(last++, headerBytes);
        insertLine(last, entryBytes);
    } else {
        const QString wanted = key.trimmed();
        QString k, v;
        qsizetype found = -1;
        qsizetype lastFilled = begin - 1;
        for (qsizetype i = begin; i < end; ++i) {
            if (!text.lines[i].trimmed().isEmpty())
                lastFilled = i;
            if (found < 0 && splitEntry(text.lines[i], &k, &v)
                && k.compare(wanted, Qt::CaseInsensitive) == 0)
                found = i;
        }
        if (found >= 0)
            text.raw[found].bytes = entryBytes;
        else
            insertLine(lastFilled, entryBytes);
    }

    QByteArray bytes = text.bom;
    for (const RawLine& line : text.raw)
        bytes += line.bytes + line.end;

    // Replaced whole or not at all, as every file the program writes.
    FileSet file;
    file.write(path, bytes);
    file.commit();
}

}  // namespace platform
