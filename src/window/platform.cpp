#include "platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

#include <chrono>
#include <utility>
#include <system_error>
#include <thread>

// The pictures are compiled into a static library, so they are registered
// by hand (outside any namespace, as the resource macro requires).
static void RegisterPictures() { Q_INIT_RESOURCE(taksor); }

namespace taksor::window {

void InitPictures() { RegisterPictures(); }

namespace {
const char* const kAllFiles = "Wszystkie pliki (*.*)";
}

void ConfigureSaveDialog(QFileDialog& dialog, const QString& startFolder) {
    // Qt's own dialog everywhere, so that it speaks Polish with the
    // toolkit's translation and lists files as described below.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"Pliki (*.txt)", QString::fromUtf8(kAllFiles)});
    dialog.setDefaultSuffix("txt");
    dialog.setDirectory(startFolder);
    // A file chosen that exists already is replaced only once the user says
    // so; "no" keeps the dialog open for another name or a cancel.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    // The pattern "*.*" matches only names with a dot; for "all files" the
    // dialog's list is given the pattern every name matches.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        if (filter != QString::fromUtf8(kAllFiles)) return;
        if (auto* model = dialog.findChild<QFileSystemModel*>()) model->setNameFilters({QStringLiteral("*")});
    });
}

bool LoadToolkitTranslation(QTranslator& translator, const QString& folder) {
    return translator.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                           folder);
}

QString ToolkitTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

const std::vector<int>& ApplicationIconSizes() {
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QString ApplicationIconPicture(int size) { return QStringLiteral(":/pictures/icons/taksor-%1.png").arg(size); }

namespace {

QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Pictures read ahead: a thread fills a table of its own, which the
// window's thread takes over once the thread has ended.
struct PicturesAhead {
    QHash<QString, QImage> pictures;
    QHash<QString, QImage> reading;
    std::thread thread;
    ~PicturesAhead() { Finish(); }
    void Finish() {
        if (!thread.joinable()) return;
        thread.join();
        pictures.insert(reading);
        reading.clear();
    }
};

PicturesAhead& Ahead() {
    static PicturesAhead ahead;
    return ahead;
}

} // namespace

void ReadPicturesAhead(const QStringList& paths) {
    PicturesAhead& ahead = Ahead();
    ahead.Finish();
    try {
        ahead.thread = std::thread([&ahead, paths] {
            for (const QString& path : paths) ahead.reading.insert(path, ReadPng(path));
        });
    } catch (const std::system_error&) {
        // No thread to be had: they are read here.
        for (const QString& path : paths) ahead.pictures.insert(path, ReadPng(path));
    }
}

QImage PngPicture(const QString& path) {
    PicturesAhead& ahead = Ahead();
    ahead.Finish();
    if (const auto found = ahead.pictures.find(path); found != ahead.pictures.end()) {
        QImage picture = *found;
        ahead.pictures.erase(found);
        return picture;
    }
    return ReadPng(path);
}

QIcon PngIcon(const QString& path) { return QIcon(QPixmap::fromImage(PngPicture(path))); }


void AddApplicationIconPictures(QIcon& icon, int smallest, int largest) {
    // Rendered pictures only: every size a desktop asks of a window icon is
    // here, and drawing the scalable one would load the toolkit's SVG
    // libraries at every start.
    InitPictures();
    for (int size : ApplicationIconSizes())
        if (size >= smallest && size <= largest) icon.addPixmap(QPixmap::fromImage(PngPicture(ApplicationIconPicture(size))));
}

QIcon ApplicationIcon(int largest) {
    QIcon icon;
    AddApplicationIconPictures(icon, 0, largest);
    return icon;
}

void StopIdleAnimationTimer() {
    // The animation's end queues the stop of its group's timer, which in
    // turn queues the stop of the shared one: a round each, and one spare.
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
}

Platform Platform::System() {
    Platform p;
    p.tickCount = [] {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    p.decimalSeparator = [] { return QLocale::system().decimalPoint(); };
    p.beep = [] { QApplication::beep(); };
    p.shellOpen = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };
    p.saveFileName = [](QWidget* owner, const QString& startFolder) {
        QFileDialog dialog(owner);
        ConfigureSaveDialog(dialog, startFolder);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };
    p.saveCsvFileName = [](QWidget* owner, const QString& startFolder) {
        QFileDialog dialog(owner);
        ConfigureSaveDialog(dialog, startFolder);
        dialog.setNameFilters({QStringLiteral("Pliki CSV (*.csv)"), QString::fromUtf8(kAllFiles)});
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };
    p.chooseFolder = [](QWidget* owner, const QString& startFolder) {
        // Qt's own dialog, as for saving: it speaks Polish with the
        // toolkit's translation. Files are listed too, so that the user sees
        // the folder holds the workbooks.
        QFileDialog dialog(owner, QString::fromUtf8("Otwórz klasyfikację — folder z plikami GUS"), startFolder);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, false);
        dialog.setSizeGripEnabled(true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };
    p.screenSize = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize(1024, 768);
    };
    p.documentsFolder = [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); };
    p.downloadsFolder = [] { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); };
    p.screens = [] {
        std::vector<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
        return areas;
    };
    // As the system names it: with "\" on Windows (C:\Program Files\Taksor\taksor.exe).
    p.programPath = [] { return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()); };
    p.errorBox = [](QWidget* owner, const QString& message) {
        QMessageBox::critical(owner, QCoreApplication::applicationName(), message);
    };
    p.fileEncoding = [] { return SystemFileEncoding(); };
    return p;
}

} // namespace taksor::window
