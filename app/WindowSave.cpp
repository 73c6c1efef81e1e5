// Pictures and view files out of the window, and what the command line asks of it.
#include "app/Window.h"

#include "app/WindowDocument.h"
#include "common/Diagnostics.h"
#include "common/FileKind.h"
#include "panel/StatusLabel.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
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

QString Window::askSavePath(const QString& caption, const QString& filter, QString& folder)
{
    const QString start = startFolder(folder, dataFile);
    // The dialog takes the keyboard, and with it the Control key's release.
    glWidget->endNavigation();
    const QString chosen = chooseSaveFile
                               ? chooseSaveFile(caption, filter, start)
                               : QFileDialog::getSaveFileName(this, caption, start, filter);
    if (!chosen.isEmpty())
        folder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void Window::savePictureAs()
{
    const QString chosen =
        askSavePath(tr("Save the view as a picture"), tr("PNG pictures (*.png)"), pictureFolder);
    if (chosen.isEmpty())
        return;
    const QString path = withSuffix(chosen, QStringLiteral("png"));
    QString error;
    if (savePicture(path, &error))
        statusLabel->setStatus(tr("picture saved: %1").arg(QDir::toNativeSeparators(path)));
    else
        report(error);
}

bool Window::saveViewAs()
{
    const QString chosen =
        askSavePath(tr("Save the view"), tr("Plexima views (*.plexima)"), viewFolder);
    if (chosen.isEmpty())
        return false;
    const QString path = withSuffix(chosen, QStringLiteral("plexima"));
    QString error;
    if (!saveViewFile(path, &error)) {
        report(error);
        return false;
    }
    statusLabel->setStatus(tr("view saved: %1").arg(QDir::toNativeSeparators(path)));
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
    statusLabel->setStatus(tr("view saved: %1").arg(QDir::toNativeSeparators(path)));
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
        if (!file.open(QIODevice::WriteOnly) || !writer.write(picture) || !file.commit())
            reason = tr("cannot save the picture %1: %2")
                         .arg(QDir::toNativeSeparators(path),
                              writer.error() != QImageWriter::UnknownError ||
                                      file.error() == QFileDevice::NoError
                                  ? writer.errorString()
                                  : file.errorString());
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
