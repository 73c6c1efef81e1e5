// Pictures and view files out of the window, and what the command line asks of it.
#include "app/Window.h"

#include "app/WindowDocument.h"
#include "common/Diagnostics.h"
#include "common/FileKind.h"
#include "common/SaveCommit.h"
#include "panel/StatusLabel.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMessageBox>
#include <QSaveFile>

namespace {

// Where a save dialog starts: the folder it used last, else the data file's, else home.
QString startFolder(const QString& remembered, const QString& dataFile)
{
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QFileInfo data(dataFile);
    if (data.isFile())
        return data.absolutePath();
    return QDir::homePath();
}

// The chosen name, with the suffix added when the user left it off.
QString withSuffix(const QString& path, const QString& suffix)
{
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + suffix;
}

} // namespace

QString Window::askSavePath(const QString& caption, const QString& filter, QString& folder,
                            const QString& suffix)
{
    const QString start = startFolder(folder, dataFile);
    // The dialog takes the keyboard, and with it the Control key's release.
    glWidget->endNavigation();
    // The dialog's own question would ask about the name as typed, before the suffix is added,
    // and about a pipe or a folder the save then refuses: the question is asked here instead.
    const QString chosen = chooseSaveFile
                               ? chooseSaveFile(caption, filter, start)
                               : QFileDialog::getSaveFileName(this, caption, start, filter, nullptr,
                                                              QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return {};
    folder = QFileInfo(chosen).absolutePath();
    const QString path = withSuffix(chosen, suffix);
    if (!chooseSaveFile && FileKind::notPlainFile(path).isEmpty() && QFileInfo::exists(path) &&
        QMessageBox::question(
            this, caption, tr("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(path)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return {};
    return path;
}

void Window::savePictureAs()
{
    const QString path = askSavePath(tr("Save the view as a picture"), tr("PNG pictures (*.png)"),
                                     pictureFolder, QStringLiteral("png"));
    // A script reading standard output learns of every save: written, refused, or not asked.
    if (path.isEmpty()) {
        report(tr("picture not saved: no file was chosen"));
        return;
    }
    QString error;
    if (savePicture(path, &error))
        report(tr("picture saved: %1").arg(QDir::toNativeSeparators(path)));
    else
        report(error);
}

bool Window::saveViewAs()
{
    const QString path = askSavePath(tr("Save the view"), tr("Plexima views (*.plexima)"),
                                     viewFolder, QStringLiteral("plexima"));
    if (path.isEmpty()) {
        report(tr("view not saved: no file was chosen"));
        return false;
    }
    QString error;
    if (!saveViewFile(path, &error)) {
        report(error);
        return false;
    }
    report(tr("view saved: %1").arg(QDir::toNativeSeparators(path)));
    document->viewSaved(path);
    return true;
}

bool Window::saveView()
{
    const QString path = document->viewFile();
    if (path.isEmpty())
        return saveViewAs();
    QString error;
    if (!saveViewFile(path, &error)) {
        report(error);
        return false;
    }
    report(tr("view saved: %1").arg(QDir::toNativeSeparators(path)));
    document->viewSaved(path);
    return true;
}

void Window::closeEvent(QCloseEvent* event)
{
    // a scene changed since it was opened or saved is not dropped unasked
    if (document->mayDiscard())
        event->accept();
    else
        event->ignore();
}

bool Window::savePicture(const QString& path, QString* error, QSize size)
{
    const QImage picture = glWidget->renderPicture(size);
    QString reason;
    if (picture.isNull()) {
        reason = tr("cannot save a picture: the view has not been drawn");
    } else if (const QString kind = FileKind::notPlainFile(path); !kind.isEmpty()) {
        // a pipe would block the window until something reads it
        reason = tr("cannot save the picture %1: it is %2, not a plain file")
                     .arg(QDir::toNativeSeparators(path), kind);
    } else {
        // Written beside the target and renamed over it, so no reader sees half a picture and
        // a failed save leaves the old one.
        QSaveFile file(path);
        QImageWriter writer(&file, "png");
        QString why;
        if (!file.open(QIODevice::WriteOnly))
            why = file.errorString();
        else if (!writer.write(picture))
            why =
                writer.error() != QImageWriter::UnknownError || file.error() == QFileDevice::NoError
                    ? writer.errorString()
                    : file.errorString();
        else
            SaveCommit::commit(file, &why);
        if (!why.isEmpty())
            reason = tr("cannot save the picture %1: %2").arg(QDir::toNativeSeparators(path), why);
    }
    if (error)
        *error = reason;
    return reason.isEmpty();
}

bool Window::viewReady() const
{
    return glWidget->scene != nullptr;
}

bool Window::viewSettled() const
{
    return glWidget->scene && glWidget->frameCount > 0 && glWidget->scene->isSettled() &&
           glWidget->settled() && !loadRunning();
}

void Window::report(const QString& line)
{
    Diagnostics::out("%s\n", line.toLocal8Bit().constData());
    statusLabel->setStatus(line);
}
