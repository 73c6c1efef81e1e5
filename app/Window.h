#pragma once

#include "common/Point3.h"
#include "data/RowSearch.h"
#include "panel/BarTab.h"
#include "panel/LoadTab.h"
#include "panel/MapTab.h"
#include "panel/PieTab.h"
#include "panel/ScatterTab.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class DataTable;
class SceneHistory;
class UnmatchedNames;
class WindowDocument;
class WindowMenus;
class GLWidget;
class HoverTips;
class TableLoader;
class ViewFile;
class StatusLabel;
struct PlaneRequest;
class QCloseEvent;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The main window: the control panel's tabs on the left, the 3D view on the right, the menu
// bar above them.
class Window : public QMainWindow
{
    Q_OBJECT
    friend class SceneEditor;
    friend class SceneHistory;

public:
    Window();

    GLWidget* glWidget = nullptr;
    QTabWidget* tabs = nullptr;

    // Where the next plane goes; every plane tab proposes it.
    Point3 nextPlanePos{-2.0f, 4.0f, -10.0f};
    // False while a plane is shown flat: only its tab stays usable.
    bool panelUnlocked = true;

    // The tabs, each its own page, built in this order.
    LoadTab* const loadTab;
    // The names the last join left unmatched; made when first asked for.
    UnmatchedNames* unmatchedNames = nullptr;
    // The plane tabs, one per kind of the kinds' table in its order, as they stand on the panel.
    std::vector<PlaneTab*> planeTabs;
    // The tabs whose own choosers the panel's commands reach.
    PieTab* const pieTab;
    BarTab* const barTab;
    MapTab* const landTab;
    ScatterTab* const scatterTab;

    // The pages and controls by the names the panel's commands always had: the tabs' own.
    QWidget* loadPage = loadTab;
    QWidget* landPage = landTab;
    QWidget* barPage = barTab;
    QWidget* piePage = pieTab;
    QLineEdit* fileEdit = loadTab->fileEdit;
    QPushButton* savePictureButton = loadTab->savePictureButton;
    QPushButton* saveViewButton = loadTab->saveViewButton;
    QComboBox* barTitleBox = barTab->titleBox;
    QComboBox* barSourceBox = barTab->sourceBox;
    QComboBox* pieTitleBox = pieTab->titleBox;
    QComboBox* pieSourceBox = pieTab->sourceBox;
    QComboBox* landPlaneBox = landTab->planeBox;
    QComboBox* barPlaneBox = barTab->planeBox;
    QComboBox* piePlaneBox = pieTab->planeBox;
    QLineEdit* landPosX = landTab->posX;
    QLineEdit* landPosY = landTab->posY;
    QLineEdit* landPosZ = landTab->posZ;
    QLineEdit* landRotX = landTab->rotX;
    QLineEdit* landRotY = landTab->rotY;
    QLineEdit* barPosX = barTab->posX;
    QLineEdit* barPosY = barTab->posY;
    QLineEdit* barPosZ = barTab->posZ;
    QLineEdit* barRotX = barTab->rotX;
    QLineEdit* barRotY = barTab->rotY;
    QLineEdit* piePosX = pieTab->posX;
    QLineEdit* piePosY = pieTab->posY;
    QLineEdit* piePosZ = pieTab->posZ;
    QLineEdit* pieRotX = pieTab->rotX;
    QLineEdit* pieRotY = pieTab->rotY;
    QPushButton* landAnimateButton = landTab->animateButton;
    QPushButton* barAnimateButton = barTab->animateButton;
    QPushButton* pieAnimateButton = pieTab->animateButton;
    QPushButton* landRemoveButton = landTab->removeButton;
    QPushButton* barRemoveButton = barTab->removeButton;
    QPushButton* pieRemoveButton = pieTab->removeButton;
    QPushButton* landAddButton = landTab->addButton;
    QPushButton* barAddButton = barTab->addButton;
    QPushButton* pieAddButton = pieTab->addButton;
    // How many planes each tab listed since the last load.
    int& mapCount = landTab->listed;
    int& barCount = barTab->listed;
    int& pieCount = pieTab->listed;

    // One line under the file field: the size of the loaded table and any reader warning, or
    // why the last load failed.
    StatusLabel* statusLabel = nullptr;
    // What the last successful load said there.
    QString loadStatus;
    // Picks the rows whose name contains `text` (the load tab's find field), and says how many.
    void findRows(const QString& text);
    // The data file loaded last, as an absolute path; empty before the first load.
    QString dataFile;
    // Asks the user for a data file; empty when cancelled. Replaceable, so tests need no dialog.
    std::function<QString()> chooseFile;
    // The open dialog's filters, ";;" between them: every table format and views, each format,
    // views alone.
    static QString openFilter();
    // The plane shown flat, so its tab's 2D/3D button sends that one back; kind 0 when none.
    int flatKind = 0;
    int flatIndex = -1;

    // Loads a data file exactly as if it had been chosen in the open-file dialog. A file of
    // backgroundLoadBytes or more loads on a worker thread while the window goes on; the line
    // under the file field shows how far it got, and the table is replaced when it is read.
    // Loading again stops a load under way.
    // False when the file was refused at once; the status line says why.
    bool loadFile(const QString& path);
    // Loads on the window's thread whatever the file's size, stopping a load under way; for
    // callers that need the table in place when it returns.
    bool loadFileNow(const QString& path);
    // True while a file loads on the worker thread.
    bool loadRunning() const;
    qint64 backgroundLoadBytes = 4 << 20;
    TableLoader* loader = nullptr;
    // The file the worker thread reads.
    QString backgroundPath;

    // Opens a view file (by its .plexima suffix) or else a data file. False when refused; the
    // status line says why and everything stays as it was.
    bool openFile(const QString& path);
    bool openViewFile(const QString& path);
    // Writes the scene as a view file; false with the reason in `error`.
    bool saveViewFile(const QString& path, QString* error = nullptr);
    // Saves the view as a PNG picture at the view's size (or at `size`, drawn apart from the
    // window), without the handles.
    bool savePicture(const QString& path, QString* error = nullptr, QSize size = QSize());
    // The view can take planes, and the scene has nothing left to move or redraw.
    bool viewReady() const;
    bool viewSettled() const;
    // "1 row picked", "N rows picked": the status line while rows are picked at once.
    static QString pickedText(int rows);
    // A refusal or warning: in the status line, and on standard output as before.
    void report(const QString& line);
    // Asks where to save: caption, filter, start folder; empty when cancelled. Replaceable, so
    // tests need no dialog.
    std::function<QString(const QString&, const QString&, const QString&)> chooseSaveFile;
    // The folders the save dialogs last used.
    QString pictureFolder;
    QString viewFolder;
    // The tool tips over the view's items.
    HoverTips* hoverTips = nullptr;
    // The scene's undo history, the file shown as a document, and the menus.
    SceneHistory* history = nullptr;
    WindowDocument* document = nullptr;
    WindowMenus* menus = nullptr;
    // Whether Edit > Apply Choices to Plane can work now: a plane chosen in the current tab,
    // whose kind takes choices, and no plane flat.
    bool canApplyTabChoices() const;

signals:
    // A file whose load went on after openFile returned (on the worker thread) was refused when
    // it arrived; the status line says why, as `reason` does.
    void openRefused(const QString& reason);

public slots:
    void setInputfile();
    void addLandPlane();
    void addBarPlane();
    void addPiePlane();
    void addPieTitle();
    void removeLandPlane();
    void removeBarPlane();
    void removePiePlane();
    void removeItem();
    void removeSelectedPieElement();
    void animateMap();
    void animatePie();
    void animateBar();
    void setVisibility();
    void savePictureAs();
    // Asks where to save the view; false when cancelled or refused.
    bool saveViewAs();
    // Saves the view to the view file opened or saved last, or asks where when there is none.
    bool saveView();
    // Gives the plane chosen in the current tab's list the tab's colour, sort and top choices.
    void applyTabChoices();
    // Greys the buttons that can do nothing: 2D/3D and remove with no plane listed, the pie's
    // add with no column listed.
    void updateCommandStates();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What follows a load on the window's thread: planes removed, choosers filled, the status.
    bool finishLoad(bool read, const QString& path);
    void backgroundLoadDone(std::shared_ptr<DataTable> table, bool read);
    // The second half of opening a view, once its data was read: checks the planes against the
    // table and builds them, or refuses with everything left as it was.
    bool showView(const ViewFile& view, const QString& path, const QString& dataPath,
                  std::shared_ptr<DataTable> table, bool read);
    // A view whose data loads on the worker thread, and the view file's path.
    std::shared_ptr<ViewFile> pendingView;
    QString pendingViewPath;
    // What the plane tabs ask for.
    void connectPlaneTab(PlaneTab* tab);
    void addFromTab(PlaneTab* tab, const PlaneRequest& request);
    void removeFromTab(PlaneTab* tab, int index);
    // Advances the proposed position on each axis whose field on `tab` still shows it.
    void moveProposalOn(const PlaneTab* tab);
    // Sends an add-plane request unless the table cannot give the plane its cells; a refusal
    // and the plane's warnings go to the status line.
    bool sendRequest(const PlaneRequest& request);
    // Sends the plane `current` of `kind` flat, or the flat one back.
    void animatePlane(int kind, int current);
    // Only the flat plane's tab stays usable, and on it no plane can be added, removed or chosen.
    void lockPanel(int kind, int index);
    void unlockPanel(int kind);
    // Keeps the remembered flat plane right after a plane list lost entry `index` of `kind`.
    void planeEntryRemoved(int kind, int index);
    // The tab of `kind`; null for no kind.
    PlaneTab* tabOf(int kind) const;
    // The names of the table shown, folded once for finding rows.
    RowSearch rowSearch;
    template <class Tab> Tab* tabAs(int kind) const { return qobject_cast<Tab*>(tabOf(kind)); }
    // Every tab's placement fields show the proposed position.
    void showProposal();
    // A save dialog starting in `folder`, which then remembers the chosen file's folder.
    QString askSavePath(const QString& caption, const QString& filter, QString& folder);
};
