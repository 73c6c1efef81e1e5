// View files: the data file and every plane saved, and the same scene built again from them.
#include "app/Window.h"

#include "app/SceneHistory.h"
#include "app/ViewRequests.h"
#include "app/WindowDocument.h"

#include "common/FileKind.h"
#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "data/MapSetJoin.h"
#include "data/TableLoader.h"
#include "panel/PanelNumbers.h"
#include "panel/StatusLabel.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBase.h"
#include "view/GLWidget.h"
#include "view/PlaneRequest.h"
#include "view/PlaneScene.h"
#include "viewfile/ViewFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <map>

namespace {

// The plane's place in space: where a flat or flying plane stands when it is back.
PlanePose spatialPose(const planeBase& p)
{
    const bool away = p.displayMode == DisplayMode::Flat || p.goingTo2D || p.goingTo3D;
    return away ? p.pose3D : p.pose();
}

} // namespace

bool Window::saveViewFile(const QString& path, QString* error)
{
    const auto failed = [&](const QString& reason) {
        if (error)
            *error = tr("cannot save the view %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    PlaneScene* scene = glWidget->scene;
    if (dataFile.isEmpty() || !scene)
        return failed(tr("no data file is loaded"));
    if (scene->planeCount() > ViewFile::maxPlanes)
        return failed(tr("the scene has %1 planes; a view holds at most %2")
                          .arg(scene->planeCount())
                          .arg(ViewFile::maxPlanes));

    ViewFile view;
    const QDir viewDir = QFileInfo(path).absoluteDir();
    const auto written = [&viewDir](const QString& file) {
        const QString relative = viewDir.relativeFilePath(file);
        if (relative.isEmpty())
            return QStringLiteral(".");
        return QDir::isRelativePath(relative) ? relative : file;
    };
    view.dataFile = written(dataFile);
    // the map set a reopened view joins its data to, whatever the command line names
    if (glWidget->table && glWidget->table->joined && !glWidget->table->mapSetFolder.isEmpty())
        view.mapSet = written(glWidget->table->mapSetFolder);
    view.proposal = nextPlanePos;
    const std::vector<QString> names = glWidget->columnNames();
    // The planes in the order they were added, which the links' chain and colours follow: a
    // view written kind by kind would reopen with a pie after a scatter plot linked the other way.
    std::vector<std::pair<const PlaneKindRow*, int>> inOrder;
    for (const PlaneKindRow& kind : PlaneKinds::all()) {
        for (int i = 0; scene->plane(kind.kind, i); ++i)
            inOrder.emplace_back(&kind, i);
    }
    const auto added = [scene](const std::pair<const PlaneKindRow*, int>& entry) {
        const planeBase* p = scene->plane(entry.first->kind, entry.second);
        const auto& records = scene->linkRecords;
        return std::find_if(records.begin(), records.end(),
                            [p](const LinkRecord& r) { return r.plane == p; }) -
               records.begin();
    };
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [&added](const auto& a, const auto& b) { return added(a) < added(b); });
    for (const auto& [kindRow, i] : inOrder) {
        const PlaneKindRow& kind = *kindRow;
        if (const planeBase* p = scene->plane(kind.kind, i)) {
            ViewPlane plane;
            plane.kind = kind.kind;
            plane.pose = spatialPose(*p);
            plane.flat = p->displayMode == DisplayMode::Flat || p->goingTo2D;
            plane.highlighted = p->highlighted;
            if (kind.savedColumns) {
                for (int c : kind.savedColumns(*p))
                    plane.columns.push_back(ViewRequests::columnAt(names, c));
            }
            if (kind.colours)
                plane.colours = kind.colours(*p);
            if (p->style.colourColumn >= 0)
                plane.colour = ViewRequests::columnAt(names, p->style.colourColumn);
            plane.sort = p->style.sort;
            plane.showCount = p->style.showCount;
            plane.showBottom = p->style.showBottom;
            plane.classing = p->style.colourColumn >= 0 ? p->style.classing : 0;
            plane.classes = p->style.classes;
            plane.dots = p->style.dots;
            if (p->style.labelColumn >= 0)
                plane.label = ViewRequests::columnAt(names, p->style.labelColumn);
            plane.density = p->style.density;
            view.planes.push_back(plane);
        }
    }
    view.picked = scene->pick.rows();
    if (!glWidget->camera().isOpening()) {
        view.hasCamera = true;
        view.camera = glWidget->camera().pose;
    }
    if (const int bundle = glWidget->bundleColumn(); bundle >= 0)
        view.bundle = ViewRequests::columnAt(names, bundle).name;
    QString reason;
    if (!view.write(path, reason))
        return failed(reason);
    return true;
}

bool Window::openViewFile(const QString& path)
{
    const auto refuse = [&](const QString& reason) {
        report(tr("cannot open the view %1: %2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    };
    if (!glWidget->scene)
        return refuse(tr("the 3D view is not ready"));

    // Everything is checked before anything changes, so a refusal leaves the scene as it was.
    ViewFile view;
    QString reason;
    if (!ViewFile::read(path, view, reason))
        return refuse(reason);
    const QString dataPath = QFileInfo(path).absoluteDir().absoluteFilePath(view.dataFile);
    if (const QString kind = FileKind::notPlainFile(dataPath); !kind.isEmpty())
        return refuse(tr("its data file %1 is %2, not a data file")
                          .arg(QDir::toNativeSeparators(dataPath), kind));
    const QFileInfo dataInfo(dataPath);
    if (!dataInfo.isFile())
        return refuse(
            tr("its data file %1 does not exist").arg(QDir::toNativeSeparators(dataPath)));
    // The data is joined to the map set it was joined to when the view was saved; a view that
    // names none joins as its data file opened alone would.
    QString mapSet = glWidget->mapSetChoice;
    if (!view.mapSet.isEmpty()) {
        mapSet = QDir::cleanPath(QFileInfo(path).absoluteDir().absoluteFilePath(view.mapSet));
        if (const QString problem = MapSetJoin::problemWith(mapSet); !problem.isEmpty())
            return refuse(tr("its map set %1").arg(QDir::toNativeSeparators(problem)));
    }

    // The data is read once, on the worker thread when it is large, as a data file opened alone
    // is; the planes are built when it arrives.
    pendingView.reset();
    if (dataInfo.size() >= backgroundLoadBytes && dataInfo.size() <= DataTable::maxFileSize) {
        statusLabel->setStatus(tr("loading %1 %").arg(0));
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
        backgroundPath = dataPath;
        pendingViewPath = path;
        pendingView = std::make_shared<ViewFile>(std::move(view));
        loader->start(dataPath, mapSet, glWidget->tableChoices);
        return true;
    }
    loader->cancel();
    auto table = std::make_shared<DataTable>();
    table->mapSetChoice = mapSet;
    table->choices = glWidget->tableChoices;
    const bool read = table->load(dataPath);
    return showView(view, path, dataPath, std::move(table), read);
}

bool Window::showView(const ViewFile& view, const QString& path, const QString& dataPath,
                      std::shared_ptr<DataTable> table, bool read)
{
    const auto refuse = [&](const QString& reason) {
        report(tr("cannot open the view %1: %2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    };
    if (!read)
        return refuse(table->lastMessage.simplified());
    const QString notData = table->notDataFileReason();
    if (!notData.isEmpty())
        return refuse(tr("its data file is no data file: %1").arg(notData));
    std::vector<PlaneRequest> requests;
    QString reason;
    if (!ViewRequests::build(view, *table, requests, reason))
        return refuse(reason);
    if (!view.picked.empty() && view.picked.back() >= table->getRowCount())
        return refuse(tr("\"picked\" names row %1, but the data file has %2 rows")
                          .arg(view.picked.back())
                          .arg(table->getRowCount()));

    int bundleColumn = -1;
    if (!view.bundle.isEmpty()) {
        bundleColumn = ViewRequests::findColumn(table->getColumnNames(), {-1, view.bundle});
        if (bundleColumn < 0)
            return refuse(tr("the links are bundled by the column \"%1\", which the data file "
                             "no longer has")
                              .arg(view.bundle));
        if (table->getColumnTypes()[static_cast<std::size_t>(bundleColumn)] != ColumnType::String)
            return refuse(tr("the links are bundled by the column \"%1\", which holds no text")
                              .arg(view.bundle));
    }

    fileEdit->setText(dataPath);
    // Building the scene is no step to undo: the history starts with the view as it stands.
    struct Unrecorded
    {
        SceneHistory& history;
        explicit Unrecorded(SceneHistory& h) : history(h) { ++history.paused; }
        ~Unrecorded() { --history.paused; }
    } unrecorded(*history);
    if (!finishLoad(glWidget->takeTable(std::move(table), true), dataPath))
        return false;

    PlaneScene* scene = glWidget->scene;
    // The load removed every plane: each kind's list fills from index 0 in the file's order.
    std::map<int, int> planesOfKind;
    int flatPlaneKind = 0;
    int flatPlaneIndex = -1;
    for (size_t i = 0; i < requests.size(); ++i) {
        const ViewPlane& saved = view.planes[i];
        const int index = planesOfKind[saved.kind]++;
        glWidget->addPlane(requests[i]);
        planeBase* p = scene->plane(saved.kind, index);
        if (!p)
            continue;
        tabOf(saved.kind)->listPlane();
        p->setPose(saved.pose);
        p->highlighted = saved.highlighted;
        const PlaneKindRow* kind = PlaneKinds::find(saved.kind);
        if (kind && kind->setColours && !saved.colours.empty())
            kind->setColours(*p, saved.colours);
        p->needsRedraw = true;
        if (saved.flat) {
            flatPlaneKind = saved.kind;
            flatPlaneIndex = index;
        }
    }
    // The camera the view was saved with (the opening one for a file that names none), before
    // the draw order: back to front is as the camera sees it.
    Camera camera;
    if (view.hasCamera)
        camera.pose = view.camera;
    glWidget->openCamera(camera);
    // Placed at their exact poses, the planes are sorted back to front again.
    std::stable_sort(scene->drawOrder.begin(), scene->drawOrder.end(),
                     [scene](const DrawOrderEntry& a, const DrawOrderEntry& b) {
                         return scene->plane(a)->centerDepth() < scene->plane(b)->centerDepth();
                     });

    nextPlanePos = view.proposal;
    showProposal();
    if (!view.picked.empty())
        glWidget->setPick(view.picked);
    // through the chooser, so it shows the column; one it does not offer is set all the same
    if (bundleColumn >= 0 && !loadTab->chooseBundle(bundleColumn))
        glWidget->setBundle(bundleColumn);

    // The flat plane flies to the front as if its 2D/3D button had been pressed.
    if (flatPlaneKind != 0) {
        tabOf(flatPlaneKind)->planeBox->setCurrentIndex(flatPlaneIndex);
        animatePlane(flatPlaneKind, flatPlaneIndex);
    }
    QString status = tr("%1; view %2").arg(loadStatus, QFileInfo(path).fileName());
    if (!view.picked.empty())
        status += QStringLiteral("; ") + pickedText(glWidget->pickedRows());
    statusLabel->setStatus(status);
    history->restart();
    document->opened(path, true);
    return true;
}
