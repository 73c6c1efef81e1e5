#pragma once

#include "common/Point3.h"
#include "planes/PlaneStyle.h"

#include <QString>
#include <QWidget>
#include <vector>

struct PlaneKindRow;
struct PlaneRequest;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// A column the loaded table offers to the choosers: its position, name and type.
struct OfferedColumn
{
    int index = 0;
    QString name;
    int type = 0; // ColumnType
};

// The page of one plane tab: an "add new plane" box (the kind's own choosers over the shared
// placement fields and "add plane") and a "manipulate plane(s)" box (the tab's plane list, its
// 2D/3D button and "remove"). The tab turns its buttons into requests through its signals; the
// window answers them and tells the tab what became of them. A kind's tab derives from it,
// creates its choosers in its constructor, then calls build() and lays them out in
// addChoosers().
class PlaneTab : public QWidget
{
    Q_OBJECT

public:
    const int kind; // PlaneKind
    const PlaneKindRow* const row;

    QComboBox* planeBox = nullptr;
    QPushButton* animateButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QLineEdit* posX = nullptr;
    QLineEdit* posY = nullptr;
    QLineEdit* posZ = nullptr;
    QLineEdit* rotX = nullptr;
    QLineEdit* rotY = nullptr;
    // How many planes the tab has listed since the last load; entries are numbered by it and
    // numbers are not reused after a removal.
    int listed = 0;

    // The position field of axis 0, 1 or 2 (x, y, z).
    QLineEdit* positionField(int axis) const;
    // Shows `value` as the proposal in the position field of `axis`, or all three.
    void showProposal(int axis, float value);
    void showProposal(const Point3& proposal);
    // Lists a plane just added, as "map: 1", "map: 2", ...
    void listPlane();
    // A plane of this tab is shown flat: only the 2D/3D button stays usable. The button's text
    // says where it sends the plane.
    void setLocked(bool locked);
    void showFlat(bool flat);

    // What a load leaves in the choosers: nothing, then the columns of the new table.
    virtual void clearColumns() {}
    virtual void offerColumns(const std::vector<OfferedColumn>& columns, bool csv);
    // The text columns that can name a chart's items, the map set's short names among them.
    virtual void offerLabelColumns(const std::vector<OfferedColumn>&) {}
    // How many rows the loaded table has, for a tab whose defaults depend on it.
    virtual void offerRowCount(int) {}
    // A plane of this tab was added from its choosers (not from a view file).
    virtual void planeAdded() {}
    // What the choosers choose beyond the columns, as "add plane" sends it.
    PlaneStyle styleChoice() const { return chosenStyle(); }

signals:
    // "add plane": the request with the tab's columns and placement.
    void addRequested(const PlaneRequest& request);
    // "remove" and 2D/3D, with the list's current entry; 2D/3D sends -1 for none.
    void removeRequested(int index);
    void animateRequested(int index);
    // Why "add plane" sent nothing, as one line for the user.
    void refused(const QString& reason);

public slots:
    void requestAdd();
    void requestRemove();
    void requestAnimate();
    // Greys the buttons that can do nothing: 2D/3D and remove with no plane listed, add while
    // the tab has nothing to make a plane of.
    virtual void updateCommandStates();

protected:
    PlaneTab(int planeKind, QWidget* parent = nullptr);

    // The shared widgets, in the order every tab creates them, after the kind's choosers.
    void createCommonWidgets();
    // Lays the tab out and connects its buttons; the proposal fills the position fields.
    void build(const Point3& proposal);
    // Puts the kind's choosers in the top rows of the "add new plane" grid; returns how many
    // rows they take. The placement fields follow, from row 2 on at the earliest.
    virtual int addChoosers(QGridLayout* grid);
    // The columns the tab's plane is made of, or a refusal for the user in `refusal`.
    virtual std::vector<int> chosenColumns(QString& refusal);
    // How the tab's plane colours, orders and thins its items; nothing chosen by default.
    virtual PlaneStyle chosenStyle() const;
    // Whether "add plane" can make a plane now; when not, `tip` may say why on the button.
    virtual bool canAdd(QString& tip) const;
    // Greys the tab's buttons again whenever `list` gains or loses entries.
    void watch(QComboBox* list);
    // The column entry `entry` of a chooser stands for, as offerColumns put it there; -1 for
    // none.
    static int columnOf(const QComboBox* box, int entry);
    // The chosen column of a chooser; -1 for none.
    static int chosenColumn(const QComboBox* box);

private:
    bool locked = false;
};
