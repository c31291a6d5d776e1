// The preview window, driven through its slots offscreen; modal dialogs answered by timers.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <optional>

#include "platform/message_service.h"
#include "platform/platform_names.h"
#include "report/engine.h"
#include "report/preview_window.h"
#include "support/file_size_limit.h"

using namespace report;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// `pages` pages of 40 numbered rows each, with the page numbering in the footer.
struct Fixture {
    TablePipeline rows{QStringList{S("GRP"), S("TXT")}};
    Report report{&rows};
    explicit Fixture(int pages) {
        for (int i = 0; i < pages * 40; ++i) rows.addRow({i / 40, S("linha %1").arg(i)});
        report.pageFooter().setHeight(10);
        report.pageFooter().addSystemVariable(S("pages"), {200, 2, 70, 4}, SystemVariable::Kind::PageSetDesc);
        Group& g = report.addGroup(S("g"), S("GRP"));
        g.setNewPage(true);
        report.detail().setHeight(4);
        report.detail().addDBText(S("txt"), {0, 0, 50, 4}, S("TXT"));
    }
};

}  // namespace

TEST(Preview, OpensOnThePageWithOutlineHiddenAndTheSearchPrompt) {
    Fixture f(3);
    PreviewWindow w(layout(f.report));
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_FALSE(w.outlineVisible());
    EXPECT_EQ(w.searchText(), S("<Texto a localizar>"));
    w.toggleOutline();
    EXPECT_TRUE(w.outlineVisible());
}

namespace {

// An environment variable set, or unset, for the scope.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const QString* value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                                                   before_(qgetenv(name)) {
        if (value) qputenv(name, value->toLocal8Bit());
        else qunsetenv(name);
    }
    ~EnvironmentVariable() {
        if (had_) qputenv(name_, before_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray before_;
};

// What the export dialog showed: the file proposed, and after OK whether it stayed open and
// with which format and name.
struct DialogSeen {
    QString proposed;
    bool open = false;
    int format = -1;
    QString name;
};

// The export dialog, answered by a timer: the format and file chosen, then OK; a dialog still
// open after it is cancelled.
DialogSeen exportThroughDialog(PreviewWindow& w, ExportFormat format, const QString& file) {
    DialogSeen seen;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* edit = dlg->findChild<QLineEdit*>();
        seen.proposed = edit->text();
        auto* formats = dlg->findChild<QComboBox*>();
        formats->setCurrentIndex(formats->findData(int(format)));
        if (!file.isEmpty()) edit->setText(file);
        dlg->accept();
        seen.open = dlg->isVisible();
        seen.format = formats->currentData().toInt();
        seen.name = edit->text();
        if (dlg->isVisible()) dlg->reject();
    });
    w.exportDialog();
    return seen;
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// On an account without a documents folder the home folder is proposed, and the first export
// goes there; once the folder exists, it is proposed.
TEST(Preview, ProposesTheDocumentsFolderOrElseTheHomeFolder) {
    QTemporaryDir home;
    const QString path = home.path();
    const EnvironmentVariable h("HOME", &path), config("XDG_CONFIG_HOME", nullptr);
    Fixture f(1);
    PreviewWindow w(layout(f.report));
    platform::MessageRecorder messages;
    for (const char* folder : {"", "/Documents"}) {
        SCOPED_TRACE(folder);
        if (*folder) {
            ASSERT_TRUE(QDir(path).mkdir(S("Documents")));
        }
        EXPECT_EQ(PreviewWindow::proposedExportPath(ExportFormat::Pdf), path + S(folder) + S("/Report.pdf"));
        EXPECT_EQ(PreviewWindow::proposedArchivePath(), path + S(folder) + S("/ReportArchive.raf"));
        const QString proposed = exportThroughDialog(w, ExportFormat::Pdf, QString()).proposed;
        EXPECT_EQ(proposed, path + S(folder) + S("/Report.pdf"));
        EXPECT_TRUE(QFile::exists(proposed));
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(S("\n")).toStdString();
}

// Before any file the export would write is replaced (one file, or any page of a set), the
// user is asked, "Não" the default button: it leaves every file as it was and the dialog open
// for another name.
TEST(Preview, ExportAsksBeforeReplacingAFile) {
    Fixture f(2);
    PreviewWindow w(layout(f.report));
    const struct {
        ExportFormat format;
        QStringList existing;
        int answer;
        const char* question;  // empty: none asked
    } cases[] = {
        {ExportFormat::Pdf, {S("Saida.pdf")}, platform::MsgNo, "O arquivo \"%1/Saida.pdf\" já existe.\nDeseja substituí-lo?"},
        {ExportFormat::Pdf, {S("Saida.pdf")}, platform::MsgYes, "O arquivo \"%1/Saida.pdf\" já existe."},
        {ExportFormat::Png, {S("Saida2.png")}, platform::MsgNo, "O arquivo \"%1/Saida2.png\" já existe."},
        {ExportFormat::Png, {S("Saida.png"), S("Saida2.png")}, platform::MsgYes,
         "Os arquivos \"%1/Saida.png\" e outros 1 desta exportação já existem.\nDeseja substituí-los?"},
        {ExportFormat::Png, {S("Saida3.png")}, platform::MsgNo, ""},  // not a page of this export
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.question) + " " + c.existing.join(' ').toStdString());
        QTemporaryDir dir;
        for (const QString& name : c.existing) {
            QFile old(dir.filePath(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        const QString target = dir.filePath(S("Saida.") + formatInfo(c.format).extension);
        platform::MessageRecorder messages(c.answer);
        const bool open = exportThroughDialog(w, c.format, target).open;
        const bool asked = *c.question;
        ASSERT_EQ(messages.messages().size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_TRUE(messages.messages()[0].text.startsWith(S(c.question).arg(dir.path())))
                << messages.messages()[0].text.toStdString();
            EXPECT_EQ(messages.messages()[0].buttons, platform::MsgYes | platform::MsgNo);
            EXPECT_EQ(messages.messages()[0].defaultButton, platform::MsgNo);  // Enter keeps the file
        }
        const bool replaced = !asked || c.answer == platform::MsgYes;
        EXPECT_EQ(open, !replaced);
        const QStringList written = exportFiles(w.document(), c.format, target);
        for (const QString& file : written)
            EXPECT_EQ(QFile::exists(file) && contents(file) != "anterior", replaced) << file.toStdString();
        for (const QString& name : c.existing) {
            if (!written.contains(dir.filePath(name)) || !replaced) {
                EXPECT_EQ(contents(dir.filePath(name)), "anterior") << name.toStdString();
            }
        }
    }
}

// A folder in the place of a file the export writes (any page of a set), a read-only file or a
// folder that lets no one write is told at once with the export's own message, without the
// question about replacing it; after any failed export the dialog stays open with the format
// and the name as typed, and OK there, the cause mended, exports.
TEST(Preview, AnExportThatCannotBeWrittenIsToldAndTheDialogKeepsTheName) {
    Fixture f(2);
    PreviewWindow w(layout(f.report));
    const struct {
        ExportFormat format;
        const char* target;
        QStringList files, folders;
        const char* message;
        bool readOnly = false;  // the files are read-only
        const char* closedFolder = nullptr;  // a folder of the files that lets no one write
    } cases[] = {
        {ExportFormat::Pdf, "Saida.pdf", {}, {S("Saida.pdf")},
         "Não foi possível gravar o arquivo \"%1/Saida.pdf\": é uma pasta"},
        {ExportFormat::Png, "Saida.png", {S("Saida.png")}, {S("Saida2.png")},
         "Não foi possível gravar o arquivo \"%1/Saida2.png\": é uma pasta"},
        {ExportFormat::Xlsx, "falta/Saida.xlsx", {}, {},
         "Não foi possível gravar o arquivo \"%1/falta/Saida.xlsx\": a pasta \"%1/falta\" não existe"},
        {ExportFormat::Html, "Saida.html", {S("Saida.html"), S("Saida2.html")}, {},
         "Não foi possível gravar o arquivo \"%1/Saida2.html\": o arquivo é somente leitura", true},
        {ExportFormat::Pdf, "trancada/Saida.pdf", {S("trancada/Saida.pdf")}, {},
         "Não foi possível gravar o arquivo \"%1/trancada/Saida.pdf\": a pasta \"%1/trancada\" não permite gravar",
         false, "trancada"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        QTemporaryDir dir;
        if (c.closedFolder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(S(c.closedFolder)));
        }
        for (const QString& name : c.files) {
            QFile old(dir.filePath(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
            old.close();
            // Read-only from the second page on: the first page writable shows that none is replaced.
            if (c.readOnly && name != c.files.front()) old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        }
        for (const QString& name : c.folders) ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        const QFileDevice::Permissions openFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        if (c.closedFolder) {
            ASSERT_TRUE(QFile::setPermissions(dir.filePath(S(c.closedFolder)), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString target = dir.filePath(S(c.target));
        // Yes to any question: the folder must be told before one is asked.
        platform::MessageRecorder messages(platform::MsgYes);
        const DialogSeen seen = exportThroughDialog(w, c.format, target);
        ASSERT_EQ(messages.messages().size(), 1u) << messages.texts().join(S("\n")).toStdString();
        EXPECT_EQ(messages.messages()[0].text, S(c.message).arg(dir.path()));
        EXPECT_EQ(messages.messages()[0].icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(seen.open);
        EXPECT_EQ(seen.format, int(c.format));
        EXPECT_EQ(seen.name, target);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        for (const QString& name : c.files) EXPECT_EQ(contents(dir.filePath(name)), "anterior");

        // The cause mended, the same name goes.
        for (const QString& name : c.folders) ASSERT_TRUE(QDir(dir.path()).rmdir(name));
        for (const QString& name : c.files) QFile::setPermissions(dir.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (c.closedFolder) QFile::setPermissions(dir.filePath(S(c.closedFolder)), openFolder);
        QDir(dir.path()).mkpath(QFileInfo(target).path());
        EXPECT_FALSE(exportThroughDialog(w, c.format, target).open);
        for (const QString& file : exportFiles(w.document(), c.format, target))
            EXPECT_TRUE(QFileInfo(file).isFile() && contents(file) != "anterior") << file.toStdString();
    }
}

// The archive asks too; on "Não", or after a failed save, the choice of file opens again.
TEST(Preview, ArchiveAsksBeforeReplacingAndOffersTheChoiceAgain) {
    Fixture f(1);
    PreviewWindow w(layout(f.report));
    QTemporaryDir dir;
    const QString archive = dir.filePath(S("ReportArchive.raf"));
    for (const int answer : {int(platform::MsgNo), int(platform::MsgYes)}) {
        SCOPED_TRACE(answer);
        {
            QFile old(archive);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        platform::MessageRecorder messages(answer);
        int choices = 0;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible()) return;
            if (++choices == 1) {
                dlg->selectFile(archive);
                static_cast<QDialog*>(dlg)->accept();
            } else {
                dlg->reject();
            }
        });
        driver.start(10);
        w.saveArchive();
        driver.stop();
        EXPECT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(choices, answer == platform::MsgNo ? 2 : 1);
        EXPECT_EQ(contents(archive) == "anterior", answer == platform::MsgNo);
    }
    EXPECT_EQ(Document::loadFromFile(archive).pageCount(), 1);

    // A save that fails (a full disk) is told, and the choice opens again on the name chosen.
    const QString failed = dir.filePath(S("Falha.raf"));
    platform::MessageRecorder messages;
    QStringList offered;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return;
        offered << dlg->selectedFiles().value(0);
        if (offered.size() == 1) {
            // Typed, as selectFile() leaves a name field that has the focus as it is.
            dlg->findChild<QLineEdit*>(S("fileNameEdit"))->setText(failed);
            static_cast<QDialog*>(dlg)->accept();
        } else {
            dlg->reject();
        }
    });
    driver.start(10);
    {
        const FileSizeLimit full(16);
        w.saveArchive();
    }
    driver.stop();
    ASSERT_EQ(messages.messages().size(), 1u) << messages.texts().join(S("|")).toStdString();
    EXPECT_TRUE(messages.messages()[0].text.startsWith(S("Não foi possível gravar o arquivo \"%1\": ").arg(failed)))
        << messages.messages()[0].text.toStdString();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1], failed);
    EXPECT_FALSE(QFile::exists(failed));
}

TEST(Preview, NavigationStaysWithinTheDocument) {
    Fixture f(3);
    PreviewWindow w(layout(f.report));
    struct Step { void (PreviewWindow::*slot)(); int expected; };
    const Step steps[] = {{&PreviewWindow::previousPage, 0}, {&PreviewWindow::nextPage, 1}, {&PreviewWindow::lastPage, 2},
                          {&PreviewWindow::nextPage, 2},     {&PreviewWindow::firstPage, 0}};
    for (const Step& s : steps) {
        (w.*s.slot)();
        EXPECT_EQ(w.currentPage(), s.expected);
    }
    w.goToPage(99);
    EXPECT_EQ(w.currentPage(), 2);
    w.goToPage(-5);
    EXPECT_EQ(w.currentPage(), 0);
}

TEST(Preview, DrawsOnlyThePagesShown) {
    Fixture f(300);
    PreviewWindow w(layout(f.report));
    w.show();
    QApplication::processEvents();
    const int atOpen = w.pagesRendered();
    EXPECT_LE(atOpen, 1);
    w.goToPage(150);
    const QImage img = w.currentPageImage();
    QApplication::processEvents();
    EXPECT_EQ(w.pagesRendered(), atOpen + 1);
    EXPECT_FALSE(img.isNull());
    // Something was drawn: not every pixel white.
    bool ink = false;
    for (int y = 0; y < img.height() && !ink; y += 2)
        for (int x = 0; x < img.width() && !ink; x += 2) ink = img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}

TEST(Preview, ZoomModes) {
    Fixture f(1);
    PreviewWindow w(layout(f.report));
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    w.setZoomPercent(200);
    EXPECT_EQ(w.zoomPercent(), 200);
    const int at200 = w.currentPageImage().width();
    w.setZoomPercent(100);
    EXPECT_NEAR(w.currentPageImage().width() * 2, at200, 2);
    w.zoomWholePage();
    const QImage whole = w.currentPageImage();
    w.zoomPageWidth();
    const QImage width = w.currentPageImage();
    EXPECT_GT(width.width(), whole.width() - 1);
    EXPECT_LT(whole.height(), 800);  // the whole page fits the window's height
    w.setZoomPercent(100000);
    EXPECT_EQ(w.zoomPercent(), 800);  // clamped
}

TEST(Preview, SearchFindsGoesToThePageAndWraps) {
    Fixture f(3);
    PreviewWindow w(layout(f.report));
    EXPECT_FALSE(w.findNext());  // the prompt itself is not searched for
    w.setSearchText(S("linha 85"));
    ASSERT_TRUE(w.findNext());
    EXPECT_EQ(w.currentPage(), 2);
    const PageItem* hit = w.document().pages[2].firstText(S("txt"));
    for (const PageItem* t : w.document().pages[2].textsOf(S("txt"))) if (t->text == S("linha 85")) hit = t;
    EXPECT_EQ(w.highlight(), hit->rect);
    w.setSearchText(S("LINHA 4"));  // case does not matter: "linha 4", then "linha 40".."49"
    ASSERT_TRUE(w.findNext());
    EXPECT_EQ(w.currentPage(), 0);
    int found = 1;
    while (w.findNext() && w.currentPage() != 0) ++found;
    EXPECT_EQ(found, 11);  // linha 4, 40..49; then it wrapped back to page 1
    w.setSearchText(S("inexistente"));
    EXPECT_FALSE(w.findNext());
    EXPECT_TRUE(w.highlight().isEmpty());
}

// At a zoom where the page does not fit, the match found is scrolled into sight: where its
// text begins, also when its box is wider than the window.
TEST(Preview, SearchScrollsTheMatchIntoView) {
    Fixture f(2);
    PreviewWindow w(layout(f.report));
    w.resize(420, 400);
    w.show();
    QApplication::processEvents();
    w.setZoomPercent(300);
    auto* scroll = w.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (const char* needle : {"linha 39", "linha 41", "linha 0"}) {
        w.setSearchText(S(needle));
        ASSERT_TRUE(w.findNext()) << needle;
        QApplication::processEvents();
        const QImage img = w.currentPageImage();
        QWidget* view = scroll->widget();
        const double k = img.width() / w.document().pageSize.width();
        const QPointF at((view->width() - img.width()) / 2, (view->height() - img.height()) / 2);
        const QRectF box = w.highlight();
        ASSERT_GT(box.width() * k, scroll->viewport()->width()) << "the box must not fit the window";
        const QPoint textStart = (at + QPointF(box.left() + 2, box.center().y()) * k).toPoint();
        EXPECT_TRUE(scroll->viewport()->rect().contains(view->mapTo(scroll->viewport(), textStart)))
            << needle << " at " << textStart.x() << "," << textStart.y();
    }
}

TEST(Preview, ExportArchiveAndErrorsAsMessages) {
    Fixture f(2);
    PreviewWindow w(layout(f.report));
    QTemporaryDir dir;
    platform::MessageRecorder messages;
    ASSERT_TRUE(w.exportTo(ExportFormat::Archive, dir.filePath(S("ReportArchive.raf"))));
    ASSERT_TRUE(w.exportTo(ExportFormat::Pdf, dir.filePath(S("Report.pdf"))));
    EXPECT_TRUE(messages.messages().empty());

    PreviewWindow other(Document{});
    EXPECT_EQ(other.document().pageCount(), 0);
    ASSERT_TRUE(other.openArchiveFrom(dir.filePath(S("ReportArchive.raf"))));
    EXPECT_EQ(other.document().pageCount(), 2);
    EXPECT_EQ(other.document().pages[1].firstText(S("pages"))->text, S("Página 2 de 2"));

    EXPECT_FALSE(other.openArchiveFrom(dir.filePath(S("Report.pdf"))));  // not an archive
    EXPECT_EQ(other.document().pageCount(), 2);                          // what was shown stays
    EXPECT_FALSE(w.exportTo(ExportFormat::Pdf, S("/nonexistent-folder/Report.pdf")));
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(messages.messages()[1].text.contains(S("/nonexistent-folder/Report.pdf")));
}

TEST(Preview, ExportDialogProposesPdfAndFollowsTheFormat) {
    Fixture f(2);
    PreviewWindow w(layout(f.report));
    QTemporaryDir dir;
    QString proposed, afterPng;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* format = dlg->findChild<QComboBox*>();
        auto* file = dlg->findChild<QLineEdit*>();
        proposed = file->text();
        format->setCurrentIndex(format->findData(int(ExportFormat::Png)));
        afterPng = file->text();
        file->setText(dir.filePath(S("Saida.png")));
        dlg->accept();
    });
    w.exportDialog();
    EXPECT_EQ(proposed, PreviewWindow::proposedExportPath(ExportFormat::Pdf));
    EXPECT_TRUE(afterPng.endsWith(S("/Report.png")));
    EXPECT_TRUE(QFile::exists(dir.filePath(S("Saida.png"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(S("Saida2.png"))));
}

// The format choice offers XHTML beside HTML and the worksheet and RTF formats; each, chosen in
// the dialog, proposes its extension and writes its file(s).
TEST(Preview, ExportDialogOffersXhtmlWorksheetsAndRtf) {
    Fixture f(2);
    PreviewWindow w(layout(f.report));
    QTemporaryDir dir;
    const struct { ExportFormat format; const char* proposed; QStringList written; } cases[] = {
        {ExportFormat::Xhtml, "/Report.xhtml", {S("Saida.xhtml"), S("Saida2.xhtml")}},
        {ExportFormat::Lotus, "/Report.wk1", {S("Saida.wk1")}},
        {ExportFormat::Quattro, "/Report.wq1", {S("Saida.wq1")}},
        {ExportFormat::Rtf, "/Report.rtf", {S("Saida.rtf")}},
    };
    for (const auto& c : cases) {
        QString proposed;
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            auto* format = dlg->findChild<QComboBox*>();
            for (int i = 0; i < format->count(); ++i) offered << format->itemText(i);
            format->setCurrentIndex(format->findData(int(c.format)));
            auto* file = dlg->findChild<QLineEdit*>();
            proposed = file->text();
            file->setText(dir.filePath(c.written.front()));
            dlg->accept();
        });
        w.exportDialog();
        SCOPED_TRACE(c.proposed);
        EXPECT_TRUE(proposed.endsWith(S(c.proposed))) << proposed.toStdString();
        for (const QString& name : c.written) EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
        const qsizetype html = offered.indexOf(formatInfo(ExportFormat::Html).description);
        ASSERT_GE(html, 0);
        EXPECT_EQ(offered.value(html + 1), formatInfo(ExportFormat::Xhtml).description);
    }
}

TEST(Preview, PrintsEveryPageToThePrinter) {
    Fixture f(3);
    PreviewWindow w(layout(f.report));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(S("printed.pdf")));
    w.printTo(printer);
    EXPECT_EQ(printer.docName(), S("Report"));
    QProcess info;
    info.start(S("pdfinfo"), {dir.filePath(S("printed.pdf"))});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(S("Pages:\\s+3\\n"))));
}

// Printing to a file (the print dialog's choice) writes as the export does: the pages asked for,
// whole, over an older file that keeps who may open it; a read-only file is refused and a write
// cut short (a full disk) fails, each told in a message that names the file, the older file kept
// byte for byte and nothing else left beside it.
TEST(Preview, PrintingToAFileWritesAsTheExportDoes) {
    Fixture f(3);
    PreviewWindow w(layout(f.report));
    const struct {
        const char* name;
        QFileDevice::Permissions permissions;
        qint64 room;       // bytes the disk takes, 0: enough
        const char* why;   // the message's reason, or none: printed
    } cases[] = {
        {"over an owner-only file", QFileDevice::ReadOwner | QFileDevice::WriteOwner, 0, nullptr},
        {"over a read-only file", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, 0,
         "o arquivo é somente leitura"},
        {"on a full disk", QFileDevice::ReadOwner | QFileDevice::WriteOwner, 2000, "EFBIG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(S("printed.pdf"));
        {
            QFile older(file);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("anterior");
        }
        ASSERT_TRUE(QFile::setPermissions(file, c.permissions));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        platform::MessageRecorder messages;
        {
            std::optional<FileSizeLimit> disk;
            if (c.room) disk.emplace(rlim_t(c.room));
            w.printTo(printer);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{S("printed.pdf")});
        EXPECT_EQ(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), c.permissions);
        QFile printed(file);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        if (!c.why) {
            EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(S("\n")).toStdString();
            QProcess info;
            info.start(S("pdfinfo"), {file});
            ASSERT_TRUE(info.waitForFinished(30000));
            EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(S("Pages:\\s+2\\n"))));
            continue;
        }
        EXPECT_EQ(printed.readAll(), QByteArray("anterior"));
        const QString why = QByteArray(c.why) == "EFBIG" ? QString::fromLocal8Bit(std::strerror(EFBIG)) : S(c.why);
        EXPECT_EQ(messages.texts(), QStringList{S("Não foi possível gravar o arquivo \"%1\": %2").arg(file, why)});
    }
}

namespace {

// The fixture's pages a PDF holds, in their order: each page known by its first row.
QList<int> fixturePagesOf(const QString& pdf) {
    QProcess text;
    text.start(S("pdftotext"), {pdf, S("-")});
    if (!text.waitForFinished(30000)) return {};
    QList<int> pages;
    static const QRegularExpression row(S("linha (\\d+)"));
    for (const QString& page : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f')))
        if (const auto m = row.match(page); m.hasMatch()) pages << m.captured(1).toInt() / 40 + 1;
    return pages;
}

QList<int> fixturePagesOf(const QByteArray& pdf) {
    QTemporaryDir dir;
    QFile f(dir.filePath(S("job.pdf")));
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) return {};
    f.close();
    return fixturePagesOf(f.fileName());
}

// Stands in for the print scheduler while alive, answering as CUPS does: a job numbered after
// the last for a queue that accepts jobs, the scheduler's reason for one that does not, and the
// reason it gives when it is not running.
class Scheduler : public PrintScheduler {
public:
    struct Job {
        QString queue, title;
        QByteArray pdf;
        PrintOptions options;
    };
    Scheduler() : before_(PrintScheduler::install(this)) {}
    ~Scheduler() override { PrintScheduler::install(before_); }
    Answer submit(const QString& queue, const QString& title, const QByteArray& pdf,
                  const PrintOptions& options) override {
        if (!running) return {0, S("No such file or directory")};
        if (rejecting.contains(queue)) return {0, S("Destination \"%1\" is not accepting jobs.").arg(queue)};
        jobs.push_back({queue, title, pdf, options});
        return {int(jobs.size()) + 40, {}};
    }
    QStringList rejecting;
    bool running = true;
    std::vector<Job> jobs;

private:
    PrintScheduler* before_;
};

QString statusOf(const PreviewWindow& w) { return w.findChild<QLabel*>(S("status"))->text(); }

QByteArray option(const PrintOptions& options, const char* name) {
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return "(none)";
}

}  // namespace

// To a file every copy and page is the program's work: the pages listed, in the order and the
// copies asked, through the dialog's printer as it leaves them.
TEST(Preview, APrintToAFileHoldsThePagesCopiesAndOrderAsked) {
    Fixture f(3);
    PreviewWindow w(layout(f.report));
    const struct {
        const char* pages;  // the dialog's page list; empty: all
        int copies;
        bool collate, lastFirst;
        QList<int> printed;
    } cases[] = {
        {"1,3", 1, true, false, {1, 3}},
        {"2", 1, true, false, {2}},
        {"", 2, true, false, {1, 2, 3, 1, 2, 3}},
        {"", 2, false, false, {1, 1, 2, 2, 3, 3}},
        {"", 1, true, true, {3, 2, 1}},
        {"1-2", 2, true, true, {2, 1, 2, 1}},
        {"1,3", 2, false, true, {3, 3, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(S("pages %1, %2 copies, collate %3, last first %4").arg(S(c.pages)).arg(c.copies)
                         .arg(c.collate).arg(c.lastFirst).toStdString());
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(S("printed.pdf")));
        if (*c.pages) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(QPageRanges::fromString(S(c.pages)));
        }
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        printer.setPageOrder(c.lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        ASSERT_FALSE(printer.supportsMultipleCopies());
        platform::MessageRecorder messages;
        w.printTo(printer);
        EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(S("\n")).toStdString();
        EXPECT_EQ(fixturePagesOf(printer.outputFileName()), c.printed);
        EXPECT_EQ(statusOf(w), S("Gravado: ") + printer.outputFileName());
    }
}

// To a queue the pages go out once, chosen and ordered by the program; the queue is asked for
// the copies it makes and never to choose pages again among those sent.
TEST(Preview, AQueueIsSentThePagesAskedAndAskedForTheCopiesOnly) {
    Fixture f(3);
    PreviewWindow w(layout(f.report));
    const struct {
        const char* pages;
        int copies;
        bool collate, lastFirst, queueMakesCopies;
        QPrinter::DuplexMode duplex;
        QList<int> sent;
        const char* copiesAsked;
        const char* collateAsked;
        const char* sides;  // the fixture's pages are landscape
    } cases[] = {
        {"2", 1, true, false, true, QPrinter::DuplexNone, {2}, "(none)", "(none)", "one-sided"},
        {"1,3", 2, true, false, true, QPrinter::DuplexAuto, {1, 3}, "2", "True", "two-sided-short-edge"},
        {"", 2, false, true, true, QPrinter::DuplexLongSide, {3, 2, 1}, "2", "(none)", "two-sided-long-edge"},
        {"", 2, true, false, false, QPrinter::DuplexNone, {1, 2, 3, 1, 2, 3}, "(none)", "(none)", "one-sided"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(S("pages %1, %2 copies, collate %3, last first %4, queue copies %5").arg(S(c.pages))
                         .arg(c.copies).arg(c.collate).arg(c.lastFirst).arg(c.queueMakesCopies).toStdString());
        Scheduler scheduler;
        PrintRequest r;
        r.queue = S("PDF");
        r.pages = QPageRanges::fromString(S(c.pages));
        r.copies = c.copies;
        r.collate = c.collate;
        r.lastPageFirst = c.lastFirst;
        r.queueMakesCopies = c.queueMakesCopies;
        r.duplex = c.duplex;
        // As Qt's dialog leaves them for the page list typed in it.
        r.queueOptions = {{"job-priority", "50"}};
        if (*c.pages) r.queueOptions.emplaceBack("page-ranges", c.pages);
        platform::MessageRecorder messages;
        w.printTo(r);
        EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(S("\n")).toStdString();
        ASSERT_EQ(scheduler.jobs.size(), 1u);
        const Scheduler::Job& job = scheduler.jobs.front();
        EXPECT_EQ(job.queue, S("PDF"));
        EXPECT_EQ(job.title, S("Report"));
        EXPECT_EQ(fixturePagesOf(job.pdf), c.sent);
        EXPECT_EQ(option(job.options, "page-ranges"), "(none)");
        EXPECT_EQ(option(job.options, "copies"), c.copiesAsked);
        EXPECT_EQ(option(job.options, "Collate"), c.collateAsked);
        EXPECT_EQ(option(job.options, "media"), "A4");
        EXPECT_EQ(option(job.options, "sides"), c.sides);
        EXPECT_EQ(option(job.options, "job-priority"), "50");
        EXPECT_EQ(option(job.options, "landscape"), "");
        EXPECT_EQ(statusOf(w), S("Enviado à impressora \"PDF\": trabalho 41"));
    }
}

// A print the scheduler refuses, or that finds no scheduler, is told with its reason and does not
// look printed; pages the report does not have are told before anything is sent.
TEST(Preview, APrintThatDoesNotGoOutIsToldWithTheReason) {
    Fixture f(2);
    PreviewWindow w(layout(f.report));
    QTemporaryDir dir;
    const struct {
        const char* name;
        bool running;
        const char* pages;
        const char* message;
    } cases[] = {
        {"a queue that rejects jobs", true, "",
         "A impressão não foi enviada à impressora \"PDF\": Destination \"PDF\" is not accepting jobs."},
        {"the scheduler stopped", false, "",
         "A impressão não foi enviada à impressora \"PDF\": No such file or directory"},
        {"pages the report has not", true, "3-5", "O relatório não tem as páginas pedidas (3-5): ele tem 2 páginas."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w.exportTo(ExportFormat::Pdf, dir.filePath(S("exported.pdf"))));
        Scheduler scheduler;
        scheduler.running = c.running;
        if (c.running && !*c.pages) scheduler.rejecting << S("PDF");
        PrintRequest r;
        r.queue = S("PDF");
        r.pages = QPageRanges::fromString(S(c.pages));
        r.queueMakesCopies = true;
        platform::MessageRecorder messages;
        w.printTo(r);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages().front().text, S(c.message));
        EXPECT_EQ(messages.messages().front().icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(scheduler.jobs.empty());
        EXPECT_EQ(statusOf(w), QString());
    }
}

// The print dialog's print to a file proposes the export's file, in the user's documents folder,
// not the folder the program was started from.
TEST(Preview, ThePrintDialogProposesTheDocumentsFolder) {
    QTemporaryDir home, started;
    const QString path = home.path();
    const EnvironmentVariable h("HOME", &path), config("XDG_CONFIG_HOME", nullptr);
    ASSERT_TRUE(QDir(path).mkdir(S("Documents")));
    ASSERT_TRUE(QDir(path).mkdir(S("programa")));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path + S("/programa")));
    Fixture f(1);
    PreviewWindow w(layout(f.report));
    QString proposed;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dlg) {
            if (auto* file = dlg->findChild<QLineEdit*>(S("filename"))) proposed = file->text();
            answered = true;
            dlg->reject();
        }
    });
    w.print();
    QDir::setCurrent(before);
    ASSERT_TRUE(answered);
    EXPECT_EQ(proposed, path + S("/Documents/Report.pdf"));
}

TEST(Preview, ClosingReturnsToTheCaller) {
    Fixture f(1);
    int beforePrint = 0;
    f.report.setBeforePrint([&] { ++beforePrint; });
    bool closedByTimer = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible()) {
                EXPECT_TRUE(p->isMaximized() || p->windowState() & Qt::WindowMaximized);
                closedByTimer = p->close();
            }
    });
    preview(f.report);
    EXPECT_TRUE(closedByTimer);
    EXPECT_EQ(beforePrint, 1);
}

TEST(Preview, EscapeOrFecharClosesIt) {
    for (bool pelaTecla : {true, false}) {
        SCOPED_TRACE(pelaTecla ? "Escape" : "Fechar");
        Fixture f(2);
        PreviewWindow w(layout(f.report));
        int fechada = 0;
        QObject::connect(&w, &PreviewWindow::closed, [&] { ++fechada; });
        w.show();
        QApplication::setActiveWindow(&w);
        if (pelaTecla) {
            QTest::keyClick(&w, Qt::Key_Escape);
        } else {
            QAction* fechar = nullptr;
            for (QAction* a : w.findChildren<QAction*>())
                if (a->text() == S("Fechar"))
                    fechar = a;
            ASSERT_NE(fechar, nullptr);
            fechar->trigger();
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(fechada, 1);
    }
}

// On a 1024-pixel screen the window opens maximised: no control of the toolbar, "Fechar" least
// of all, may be left to the overflow menu, where a user looking for the way back finds no button;
// and none may be made so narrow that its text is cut.
TEST(Preview, EveryToolbarControlIsInSightFrom1000PixelsWide) {
    Fixture f(12);  // " de 12 ": a page count of two digits
    for (const int width : {1000, 1024}) {
        SCOPED_TRACE(width);
        PreviewWindow w(layout(f.report));
        w.resize(width, 700);
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(w.width(), width);
        auto* bar = w.findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        bool fechar = false;
        for (QAction* a : bar->actions()) {
            QWidget* shown = bar->widgetForAction(a);
            ASSERT_NE(shown, nullptr);
            const std::string name = a->isSeparator() ? "separator" : a->text().isEmpty() ? shown->metaObject()->className()
                                                                                          : a->text().toStdString();
            EXPECT_TRUE(shown->isVisible()) << name;
            EXPECT_TRUE(bar->rect().contains(shown->geometry())) << name;
            fechar = fechar || a->text() == S("Fechar");
            if (auto* b = qobject_cast<QToolButton*>(shown)) {
                // What the style needs around the bare text.
                QStyleOptionToolButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                opt.toolButtonStyle = b->toolButtonStyle();
                const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
                EXPECT_GE(b->width(), b->style()->sizeFromContents(QStyle::CT_ToolButton, &opt, text, b).width()) << name;
            } else if (auto* search = qobject_cast<QLineEdit*>(shown)) {
                // The prompt whole: from its first character to its last the field does not scroll.
                search->setCursorPosition(0);
                search->repaint();
                const int first = search->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                search->end(false);
                search->repaint();
                const int last = search->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                EXPECT_GE(last - first, search->fontMetrics().horizontalAdvance(search->text()) - 1);
            } else if (!a->isSeparator()) {
                EXPECT_GE(shown->width(), shown->sizeHint().width()) << name;
            }
        }
        EXPECT_TRUE(fechar);
        auto* extension = bar->findChild<QToolButton*>(S("qt_toolbar_ext_button"));
        ASSERT_NE(extension, nullptr);
        EXPECT_FALSE(extension->isVisible());
    }
}

// The title travels in the report archive: opened again in any preview, it is the table's. A
// workbook exported from either names the table in its description.
TEST(Preview, TitledByTheCallerOrByTheDocumentAlsoFromItsArchive) {
    QTemporaryDir dir;
    PreviewWindow other(Document{});
    for (const QString& titulo : {S("QUADRO 5.1"), QString()}) {
        SCOPED_TRACE(titulo.toStdString());
        Fixture f(1);
        f.report.setDocumentTitle(S("Report"));
        const QString archive = dir.filePath(S("ReportArchive.raf")), workbook = dir.filePath(S("Report.xlsx"));
        QString visto;
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible()) {
                    visto = p->windowTitle();
                    p->exportTo(ExportFormat::Archive, archive);
                    p->exportTo(ExportFormat::Xlsx, workbook);
                    p->close();
                }
        });
        preview(f.report, nullptr, titulo);
        const QString esperado = titulo.isEmpty() ? S("Report") : titulo;
        EXPECT_EQ(visto, esperado);
        auto descricao = [&workbook] {
            QProcess unzip;
            unzip.start(S("unzip"), {S("-p"), workbook, S("docProps/core.xml")});
            unzip.waitForFinished(30000);
            const QRegularExpression re(S("<dc:description>([^<]*)</dc:description>"));
            return re.match(QString::fromUtf8(unzip.readAllStandardOutput())).captured(1);
        };
        const QString descrito = titulo.isEmpty() ? QString::fromLatin1(platform::kProgramFile) : titulo;
        EXPECT_EQ(descricao(), descrito);
        ASSERT_TRUE(other.openArchiveFrom(archive));
        EXPECT_EQ(other.windowTitle(), esperado);
        EXPECT_EQ(other.document().title, S("Report"));  // the document's own name stays
        ASSERT_TRUE(other.exportTo(ExportFormat::Xlsx, workbook));
        EXPECT_EQ(descricao(), descrito);
    }
}
