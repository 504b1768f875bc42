/*
 * The default UiDialogs methods forward to Qt's standard message boxes, file dialogs and
 * QDesktopServices. ui_dialogs returns a test's installed override or else one static real
 * instance. dialog_hooks builds UiHooks whose box and ask_path ask ui_dialogs at call time, so an
 * override installed after the hooks were made still answers them.
 */
#include "ui/widgets/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace brevanta {

void UiDialogs::info(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text);
}

void UiDialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}

void UiDialogs::error(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::critical(parent, title, text);
}

bool UiDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    // Yes is the default button; any answer other than Yes counts as false.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

QString UiDialogs::save_file(QWidget *parent, const QString &title, const QString &filter,
                             const QString &default_suffix)
{
    // A dialog object rather than the static chooser so a default suffix can be set: typing "out"
    // with suffix "json" gives out.json.
    QFileDialog dlg(parent, title, QString(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(default_suffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QString UiDialogs::open_file(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString UiDialogs::choose_dir(QWidget *parent, const QString &title)
{
    return QFileDialog::getExistingDirectory(parent, title);
}

bool UiDialogs::open_url(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace {
// Not owned; the caller must restore nullptr with set_ui_dialogs before its override is destroyed.
UiDialogs *g_override = nullptr;
}

UiDialogs &ui_dialogs()
{
    static UiDialogs real;
    return g_override ? *g_override : real;
}

void set_ui_dialogs(UiDialogs *d)
{
    g_override = d;
}

UiHooks dialog_hooks(QWidget *parent)
{
    // A QPointer: the hooks may outlive the window they were made for.
    const QPointer<QWidget> p(parent);
    UiHooks h;
    // Any kind other than Info and Warning goes to the error box. If the window is gone, p yields
    // null and the box opens without a parent.
    h.box = [p](BoxKind kind, const QString &title, const QString &text) {
        if (kind == BoxKind::Info)
            ui_dialogs().info(p, title, text);
        else if (kind == BoxKind::Warning)
            ui_dialogs().warning(p, title, text);
        else
            ui_dialogs().error(p, title, text);
    };
    // Anything other than SaveFile opens an existing file, and the suffix is used only when
    // saving.
    h.ask_path = [p](PathQuestion q, const QString &title, const QString &filter, const QString &suffix) {
        return q == PathQuestion::SaveFile ? ui_dialogs().save_file(p, title, filter, suffix)
                                           : ui_dialogs().open_file(p, title, filter);
    };
    return h;
}

} // namespace brevanta
