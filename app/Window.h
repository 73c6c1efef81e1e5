#pragma once

#include "planes/Point3.h"

#include <QWidget>
#include <functional>
#include <memory>

class DataTable;
class GLWidget;
class TableLoader;
class StatusLabel;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The controls one plane tab hands to the shared layout builder.
struct PlaneTabWidgets
{
    QComboBox* titleBox = nullptr;
    QComboBox* sourceBox = nullptr;
    QPushButton* animateButton = nullptr;
    QComboBox* planeBox = nullptr;
    QLineEdit* posX = nullptr;
    QLineEdit* posY = nullptr;
    QLineEdit* posZ = nullptr;
    QLineEdit* rotX = nullptr;
    QLineEdit* rotY = nullptr;
    QWidget* page = nullptr;
    int kind = 0;
    QPushButton* removeButton = nullptr;
    QPushButton* addButton = nullptr;
};

// The main window: the control panel's four tabs on the left, the 3D view on the right.
class Window : public QWidget
{
    Q_OBJECT

public:
    Window();

    GLWidget* glWidget = nullptr;
    QTabWidget* tabs = nullptr;
    QWidget* loadPage = nullptr;
    QWidget* landPage = nullptr;
    QWidget* barPage = nullptr;
    QWidget* piePage = nullptr;

    QComboBox* barTitleBox = nullptr;
    QComboBox* barSourceBox = nullptr;
    QComboBox* pieTitleBox = nullptr;
    QComboBox* pieSourceBox = nullptr;
    QComboBox* landPlaneBox = nullptr;
    QComboBox* barPlaneBox = nullptr;
    QComboBox* piePlaneBox = nullptr;
    QLineEdit* landPosX = nullptr;
    QLineEdit* landPosY = nullptr;
    QLineEdit* landPosZ = nullptr;
    QLineEdit* landRotX = nullptr;
    QLineEdit* landRotY = nullptr;
    QLineEdit* barPosX = nullptr;
    QLineEdit* barPosY = nullptr;
    QLineEdit* barPosZ = nullptr;
    QLineEdit* barRotX = nullptr;
    QLineEdit* barRotY = nullptr;
    QLineEdit* piePosX = nullptr;
    QLineEdit* piePosY = nullptr;
    QLineEdit* piePosZ = nullptr;
    QLineEdit* pieRotX = nullptr;
    QLineEdit* pieRotY = nullptr;
    QPushButton* landAnimateButton = nullptr;
    QPushButton* barAnimateButton = nullptr;
    QPushButton* pieAnimateButton = nullptr;
    QPushButton* landRemoveButton = nullptr;
    QPushButton* barRemoveButton = nullptr;
    QPushButton* pieRemoveButton = nullptr;
    QPushButton* landAddButton = nullptr;
    QPushButton* barAddButton = nullptr;
    QPushButton* pieAddButton = nullptr;

    QLineEdit* fileEdit = nullptr;

    bool panelUnlocked = true;
    int mapCount = 0;
    int barCount = 0;
    int pieCount = 0;
    Point3 nextPlanePos{-2.0f, 4.0f, -10.0f};

    // One line under the file field: the size of the loaded table and any reader warning, or
    // why the last load failed.
    StatusLabel* statusLabel = nullptr;
    // Asks the user for a data file; empty when cancelled. Replaceable, so tests need no dialog.
    std::function<QString()> chooseFile;
    // The plane shown flat, so its tab's 2D/3D button sends that one back; kind 0 when none.
    int flatKind = 0;
    int flatIndex = -1;

    // Loads a data file exactly as if it had been chosen in the open-file dialog. A file of
    // backgroundLoadBytes or more loads on a worker thread while the window goes on; the line
    // under the file field shows how far it got, and the table is replaced when it is read.
    // Loading again stops a load under way.
    void loadFile(const QString& path);
    // True while a file loads on the worker thread.
    bool loadRunning() const;
    qint64 backgroundLoadBytes = 4 << 20;
    TableLoader* loader = nullptr;
    // The file the worker thread reads.
    QString backgroundPath;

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

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What follows a load on the window's thread: planes removed, choosers filled, the status.
    void finishLoad(bool read, const QString& path);
    void backgroundLoadDone(std::shared_ptr<DataTable> table, bool read);
    // Advances the proposed position on each axis whose field still shows the proposal.
    void moveProposalOn(QLineEdit* posX, QLineEdit* posY, QLineEdit* posZ);
    void removeCurrentPlane(int kind);
    void animatePlane(int kind);
    // Only the flat plane's tab stays usable, and on it no plane can be added, removed or chosen.
    void lockPanel(int kind, int index);
    void unlockPanel(int kind);
    // Keeps the remembered flat plane right after a plane list lost entry `index` of `kind`.
    void planeEntryRemoved(int kind, int index);
    void createLoadTab();
    void createLandTab();
    void createBarTab();
    void createPieTab();
    void buildPlaneTab(PlaneTabWidgets w);
};
