// XLSX through libxlsxwriter, the package rewritten with minizip so that it names this program.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <unzip.h>
#include <xlsxwriter.h>
#include <zip.h>

#include "platform/platform_names.h"
#include "report/export_common.h"

namespace report::detail {

namespace {

// The spreadsheet's number format that shows `n` as its text: thousands separators only where
// the text has them, its decimals, its leading zeros, " %" after a percentage.
QString excelFormat(const NumberText& n) {
    QString f;
    if (n.leadingZeros) {
        for (int i = n.intDigits; i > 0; --i) {
            f += QLatin1Char('0');
            if (n.grouped && i > 1 && (i - 1) % 3 == 0) f += QLatin1Char(',');
        }
    } else {
        f = n.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    }
    if (n.decimals > 0) f += QLatin1Char('.') + QString(n.decimals, QLatin1Char('0'));
    if (n.percent) f += QStringLiteral("\" %\"");
    return f;
}

// libxlsxwriter names Excel, in its version, as the application of every workbook it writes:
// the package is copied entry by entry as written, its extended properties naming this program.
void copyNamingThisProgram(const QString& from, const QString& to, const QString& path) {
    auto check = [&path](int rc) {
        if (rc < 0)
            throw cannotWrite(path, rc == Z_ERRNO && errno ? QString::fromLocal8Bit(std::strerror(errno))
                                                           : QStringLiteral("a planilha não pôde ser gravada por inteiro"));
        return rc;
    };
    const std::unique_ptr<void, int (*)(unzFile)> in(unzOpen64(QFile::encodeName(from).constData()), unzClose);
    std::unique_ptr<void, int (*)(zipFile)> out(zipOpen64(QFile::encodeName(to).constData(), APPEND_STATUS_CREATE),
                                                [](zipFile z) { return zipClose(z, nullptr); });
    if (!in || !out) check(Z_ERRNO);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    int rc = unzGoToFirstFile(in.get());
    for (; rc == UNZ_OK; rc = unzGoToNextFile(in.get())) {
        unz_file_info64 info;
        check(unzGetCurrentFileInfo64(in.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0));
        // Each with room for the end that minizip puts after a name or comment.
        std::vector<char> name(info.size_filename + 1), extra(info.size_file_extra + 1),
            comment(info.size_file_comment + 1);
        check(unzGetCurrentFileInfo64(in.get(), &info, name.data(), uLong(name.size()), extra.data(),
                                      uLong(extra.size()), comment.data(), uLong(comment.size())));
        const bool properties = std::strcmp(name.data(), "docProps/app.xml") == 0;
        int method = 0, level = 0;
        check(unzOpenCurrentFile2(in.get(), &method, &level, properties ? 0 : 1));
        std::vector<char> localExtra(size_t(check(unzGetLocalExtrafield(in.get(), nullptr, 0))) + 1);
        check(unzGetLocalExtrafield(in.get(), localExtra.data(), unsigned(localExtra.size() - 1)));
        zip_fileinfo when{};
        when.tmz_date = {info.tmu_date.tm_sec,  info.tmu_date.tm_min,  info.tmu_date.tm_hour,
                         info.tmu_date.tm_mday, info.tmu_date.tm_mon, info.tmu_date.tm_year};
        when.dosDate = info.dosDate;
        when.internal_fa = info.internal_fa;
        when.external_fa = info.external_fa;
        check(zipOpenNewFileInZip4_64(out.get(), name.data(), &when, localExtra.data(), uInt(localExtra.size() - 1),
                                      extra.data(), uInt(info.size_file_extra),
                                      info.size_file_comment ? comment.data() : nullptr, method, level,
                                      properties ? 0 : 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                      info.version, info.flag, 0));
        QByteArray xml;
        for (int n; (n = check(unzReadCurrentFile(in.get(), buffer.data(), unsigned(buffer.size())))) > 0;) {
            if (properties) xml.append(buffer.constData(), n);
            else check(zipWriteInFileInZip(out.get(), buffer.constData(), unsigned(n)));
        }
        check(unzCloseCurrentFile(in.get()));  // the entry's checksum checked where it was inflated
        if (properties) {
            static const QRegularExpression application(QStringLiteral("<Application>[^<]*</Application>")),
                version(QStringLiteral("<AppVersion>[^<]*</AppVersion>"));
            const QByteArray ours = QString::fromUtf8(xml)
                                        .replace(application, QStringLiteral("<Application>%1</Application>")
                                                                  .arg(QLatin1String(platform::kProgramFile)))
                                        .remove(version)
                                        .toUtf8();
            check(zipWriteInFileInZip(out.get(), ours.constData(), unsigned(ours.size())));
            check(zipCloseFileInZip(out.get()));
        } else {
            check(zipCloseFileInZipRaw64(out.get(), info.uncompressed_size, info.crc));
        }
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) check(rc);
    check(zipClose(out.release(), nullptr));
}

}  // namespace

void writeXlsx(const Document& doc, const QString& path, FileSet& files) {
    // Columns: the anchors of every text, clustered.
    std::vector<double> anchors;
    for (const Page& p : doc.pages)
        for (const PageItem& it : p.items)
            if (it.isText()) anchors.push_back(anchorOf(it));
    std::sort(anchors.begin(), anchors.end());
    std::vector<double> columns;  // representative anchor of each column
    for (double a : anchors)
        if (columns.empty() || a - columns.back() > 1.5) columns.push_back(a);
    auto columnOf = [&columns](double a) {
        auto it = std::lower_bound(columns.begin(), columns.end(), a - 1.5);
        return int(std::min<ptrdiff_t>(it - columns.begin(), ptrdiff_t(columns.size()) - 1));
    };

    // The workbook is written beside its target, its own scratch files there too (removed as
    // soon as they are made), so that one disk and one reason stand behind a failure.
    const QString temporary = files.temporaryFor(path);
    const QString scratch = files.scratchFor(path);
    const QByteArray file = QFile::encodeName(scratch);
    QByteArray folder = QFile::encodeName(QFileInfo(temporary).path());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) throw cannotWrite(path, QStringLiteral("sem memória para a planilha"));
    // The description names the table as the preview window's title does; a document without
    // a caption (an older report archive) names the program.
    QByteArray program(platform::kProgramFile), title = doc.title.toUtf8(), caption = doc.caption.toUtf8();
    lxw_doc_properties props{};
    props.title = title.data();
    props.subject = title.data();
    props.author = program.data();
    props.company = program.data();
    props.comments = caption.isEmpty() ? program.data() : caption.data();
    workbook_set_properties(wb, &props);
    // The tab too, where a tab can take the caption; else the report's title.
    lxw_worksheet* ws = nullptr;
    for (const QString& name : {doc.shownTitle(), doc.title}) {
        const QByteArray tab = name.toUtf8();
        if (!ws && !tab.isEmpty() && workbook_validate_sheet_name(wb, tab.constData()) == LXW_NO_ERROR)
            ws = workbook_add_worksheet(wb, tab.constData());
    }
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);
    if (!ws) {
        lxw_workbook_free(wb);
        throw cannotWrite(path, QStringLiteral("sem memória para a planilha"));
    }
    std::map<std::pair<bool, QString>, lxw_format*> formats;  // (bold, number format)
    auto formatFor = [&](bool bold, const QString& numFormat) {
        auto it = formats.find({bold, numFormat});
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(wb);
        if (bold) format_set_bold(f);
        if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.toUtf8().constData());
        formats.emplace(std::pair{bold, numFormat}, f);
        return f;
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        const double width = c + 1 < columns.size() ? std::max(4.0, (columns[c + 1] - columns[c]) / 2.0) : 14.0;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(width, 60.0), nullptr);
    }
    for (const TextRow& r : textRows(doc)) {
        const lxw_row_t row = lxw_row_t(r.row);
        const auto cells = rowCells(
            r.texts, [&](const PageItem& it) { return columnOf(anchorOf(it)); },
            [](const PageItem& it) { NumberText n; return parseNumber(it.text, n); });
        for (const RowCell& cell : cells) {
            const lxw_col_t col = lxw_col_t(cell.col);
            NumberText n;
            if (cell.number && parseNumber(cell.texts.front()->text, n)) {
                worksheet_write_number(ws, row, col, n.value, formatFor(cell.bold(), excelFormat(n)));
            } else {
                const QByteArray s = cell.text().toUtf8();
                worksheet_write_string(ws, row, col, s.constData(), formatFor(cell.bold(), QString()));
            }
        }
    }
    errno = 0;
    const lxw_error e = workbook_close(wb);
    const int cause = errno;
    if (e != LXW_NO_ERROR)
        throw cannotWrite(path, cause ? QString::fromLocal8Bit(std::strerror(cause))
                                      : QStringLiteral("a planilha não pôde ser gravada por inteiro"));
    copyNamingThisProgram(scratch, temporary, path);
    files.written(path);
}

}  // namespace report::detail
