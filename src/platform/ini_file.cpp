#include "platform/ini_file.h"

#include "platform/app_error.h"
#include "platform/cp1252.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform {

namespace {

QString decodeCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += QChar(cp1252ToUnicode(b));
    }
    return out;
}

struct IniText {
    QStringList lines;
    QString newline = QStringLiteral("\n");
    bool bom = false;
};

IniText load(const QString& path)
{
    IniText text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString content = utf8.decode(bytes);
    if (utf8.hasError())
        content = decodeCp1252(bytes);
    if (content.contains(QLatin1String("\r\n")))
        text.newline = QStringLiteral("\r\n");
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.lines = content.split(QLatin1Char('\n'));
    if (!text.lines.isEmpty() && text.lines.last().isEmpty())
        text.lines.removeLast();
    return text;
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
    auto [begin, end] = findSection(text.lines, section);
    if (begin < 0) {
        if (!text.lines.isEmpty() && !text.lines.last().trimmed().isEmpty())
            text.lines << QString();
        text.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << entry;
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
            text.lines[found] = entry;
        else
            text.lines.insert(lastFilled + 1, entry);
    }

    QByteArray bytes;
    if (text.bom)
        bytes = "\xEF\xBB\xBF";
    bytes += (text.lines.join(text.newline) + text.newline).toUtf8();

    // Written to a temporary file and renamed over the old one: a failure leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("Não é possível gravar o arquivo: ") + path);
}

}  // namespace platform
