/*
 * Offers a menu button that opens a folder of classifications or goes back to the built-in ones. A
 * chosen folder passes from Choose to Open, which reads it in a background job and then, on the
 * window's thread, either shows the fault or hands the result to OnOpened. Nothing here changes
 * what the window shows: the owner does that in its callbacks and reports the outcome through
 * ShowSource. The job's running state is what bars a second read and keeps the menu items disabled
 * meanwhile.
 */
#include "classificationsource.h"

#include "data/convert.h"
#include "window/focusbutton.h"
#include "window/fonts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <atomic>
#include <exception>

namespace taksor::window {
namespace {

// Goes through UTF-16, so Polish letters in a folder's name do not depend on the local 8-bit code
// page.
std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

} // namespace

// Runs on the job's thread, so it must touch no widget. A throw leaves the caller's OpenedFolder
// as it was, since the result is assigned only on return.
OpenedFolder ReadClassificationFolder(const QString& folder, const std::filesystem::path& cacheFolder) {
    OpenedFolder opened;
    opened.folder = folder;
    const std::filesystem::path path = ToPath(folder);
    opened.editions = data::LoadFolder(path, cacheFolder);
    // Every edition's tables read here, off the window's thread: kept images
    // the tables refuse are made anew from the files (FillTables), and a
    // switch to any of them later is at once.
    for (std::size_t i = 0; i < opened.editions.size(); ++i)
        opened.tables.push_back(data::FillTables(opened.editions, i, path, cacheFolder));
    return opened;
}

QString FolderFaultMessage(const QString& folder, const QString& fault) {
    // Both values go in with one arg call: a folder named "a%2" keeps its "%2" instead of having
    // the fault put there.
    return QString::fromUtf8("Nie można otworzyć klasyfikacji z folderu „%1”:\n%2")
        .arg(QDir::toNativeSeparators(folder), fault);
}

ClassificationSource::ClassificationSource(QWidget& window, const Platform& platform, ErrorGuard guard)
    : QObject(&window), window_(window), platform_(platform), guard_(guard), cacheFolder_(data::UserCacheFolder()) {
    auto* menu = new QMenu(&window);
    menu->setObjectName("ClassificationSourceMenu");
    open_ = menu->addAction(QString::fromUtf8("Otwórz klasyfikację…"));
    open_->setObjectName("OpenClassificationAction");
    open_->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_O));
    open_->setShortcutContext(Qt::WindowShortcut);
    open_->setToolTip(QString::fromUtf8("Folder z plikami klasyfikacji i kluczy GUS (.xls, .xlsx, .csv)"));
    builtin_ = menu->addAction(QString::fromUtf8("Klasyfikacje wbudowane"));
    builtin_->setObjectName("BuiltinClassificationsAction");
    builtin_->setCheckable(true);
    builtin_->setChecked(true);
    menu->setToolTipsVisible(true);
    // The key works wherever the focus is in the window.
    window.addAction(open_);

    button_ = new FocusToolButton(nullptr);
    button_->setObjectName("ClassificationSourceButton");
    button_->setIcon(PngIcon(":/pictures/folder.png"));
    button_->setIconSize({16, 16});
    button_->setFixedSize(34, 22);
    button_->setMenu(menu);
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setAccessibleName(QString::fromUtf8("Źródło klasyfikacji"));
    // Owned by whichever widget the window puts it in.
    connect(this, &QObject::destroyed, button_, [button = button_] {
        // The lambda holds the button itself because this object's members are already gone when
        // destroyed is emitted. With the button as context, the connection ends if the button goes
        // first.
        if (!button->parent()) delete button;
    });

    connect(open_, &QAction::triggered, this, guard_.Slot([this] {
                Choose(OnStartFolder ? OnStartFolder() : QString());
            }));
    connect(builtin_, &QAction::triggered, this, guard_.Slot([this] {
                // Checked by the user's click; the window shows what is so.
                builtin_->setChecked(!builtin_->isChecked());
                if (OnBuiltin) OnBuiltin();
            }));
    ShowSource({}, true);
}

// A stopped job's finish never runs, so the busy cursor that Open set has to be taken off here.
ClassificationSource::~ClassificationSource() {
    if (!Reading()) return;
    job_.Stop();
    QApplication::restoreOverrideCursor();
}

void ClassificationSource::ShowSource(const QString& folder, bool builtinHeld, const QString& fault) {
    builtinHeld_ = builtinHeld;
    // setChecked does not emit triggered, so showing the state never calls OnBuiltin.
    builtin_->setChecked(folder.isEmpty());
    builtin_->setEnabled(builtinHeld && !Reading());
    const QString from = folder.isEmpty() ? QString::fromUtf8("klasyfikacje wbudowane w program")
                                          : QString::fromUtf8("klasyfikacje z folderu %1").arg(QDir::toNativeSeparators(folder));
    QString hint = QString::fromUtf8("Otwórz klasyfikację… (Ctrl+O)\nPokazane: %1").arg(from);
    if (!fault.isEmpty()) hint += QLatin1Char('\n') + fault;
    button_->setToolTip(hint);
}

void ClassificationSource::Choose(const QString& startFolder) {
    if (Reading() || !platform_.chooseFolder) return;
    const QString folder = platform_.chooseFolder(&window_, startFolder);
    if (!folder.isEmpty()) Open(folder);
}

// Override cursors form a stack: each call with true needs exactly one with false, or the
// destructor's restore. The flag is passed in because Open calls this before the job runs.
void ClassificationSource::SetReading(bool reading) {
    open_->setEnabled(!reading);
    // builtinHeld_ keeps the item disabled after a read when there are no built-in classifications
    // to return to.
    builtin_->setEnabled(!reading && builtinHeld_);
    if (reading) QApplication::setOverrideCursor(Qt::BusyCursor);
    else QApplication::restoreOverrideCursor();
}

void ClassificationSource::Open(const QString& folder) {
    // Starting again would drop the first job's finish and leave its busy cursor on.
    if (Reading()) return;
    auto opened = std::make_shared<OpenedFolder>();
    // The thread gets its own copy, so SetCacheFolder may be called during a read.
    const std::filesystem::path cache = cacheFolder_;
    SetReading(true);
    // The folder is read whole before anything changes: a fault leaves the
    // window as it was.
    job_.Start([opened, folder, cache](const std::atomic<bool>&) { *opened = ReadClassificationFolder(folder, cache); },
               [this, opened, folder](std::exception_ptr error) {
                   // The job has already let go of this run, so Reading() is false here and
                   // OnOpened may call ShowSource or Open.
                   SetReading(false);
                   if (error) {
                       try {
                           std::rethrow_exception(error);
                       } catch (const std::exception& e) {
                           platform_.errorBox(&window_, FolderFaultMessage(folder, QString::fromUtf8(e.what())));
                       } catch (...) {
                           platform_.errorBox(&window_, FolderFaultMessage(folder, QString::fromUtf8("nieznany błąd")));
                       }
                       return;
                   }
                   guard_.Run([&] {
                       if (OnOpened) OnOpened(*opened);
                   });
               });
}

} // namespace taksor::window
