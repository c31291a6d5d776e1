// export-pages TARGET TAG PAGES: exports a report of PAGES pages, each showing TAG and its number,
// as the preview does, in the format TARGET's extension names. Exit status 0 done, 1 error (on
// stderr). The page set tests run it as a process of its own, to kill it or hold it midway.
#include <QGuiApplication>
#include <QFileInfo>
#include <cstdio>

#include "platform/app_error.h"
#include "report/export.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const report::FormatInfo* format = args.size() == 4 ? report::formatOfExtension(QFileInfo(args[1]).suffix()) : nullptr;
    if (!format) {
        std::fputs("uso: export-pages ARQUIVO.png ROTULO PAGINAS\n", stderr);
        return 2;
    }
    report::Document doc;
    for (int i = 0; i < args[3].toInt(); ++i) {
        report::PageItem text;
        text.rect = QRectF(20, 20, 200, 10);
        text.text = QStringLiteral("%1 página %2").arg(args[2]).arg(i + 1);
        doc.pages.emplace_back();
        doc.pages.back().items.push_back(text);
    }
    try {
        report::exportDocument(doc, format->format, args[1]);
        return 0;
    } catch (const platform::AppError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
}
