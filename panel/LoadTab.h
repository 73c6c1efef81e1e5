#pragma once

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

// The load data tab: the data file's field with "..." beside it, the map set a CSV file is
// joined to, and the save buttons.
class LoadTab : public QWidget
{
    Q_OBJECT

public:
    explicit LoadTab(QWidget* parent = nullptr);

    QLineEdit* fileEdit = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* savePictureButton = nullptr;
    QPushButton* saveViewButton = nullptr;
    // The map set to join to: the first entry lets the file find one beside it, as a file
    // opened alone does; then the map sets near the file, the folders chosen before, and the
    // last entry asks for a folder. Each entry's data is the folder or data file it names.
    QComboBox* mapSetBox = nullptr;
    // Lists the names the last join left unmatched.
    QPushButton* unmatchedButton = nullptr;
    // The text column the links are bundled by: "none" first, then the table's text columns;
    // each entry's data is the column's index, -1 for none.
    QComboBox* bundleBox = nullptr;
    // Finds rows by name: Enter picks every row whose first column contains the text typed.
    QLineEdit* findEdit = nullptr;
    // Asks the user for a map set folder; empty when cancelled. Replaceable, so tests need no
    // dialog.
    std::function<QString()> chooseFolder;

    // Lists the map sets `near` the loaded file with `chosen` selected (empty: the first entry),
    // without telling anyone.
    void showMapSets(const QStringList& near, const QString& chosen);
    // Offers the text columns `columns` (index and name) to bundle by, with "none" chosen,
    // without telling anyone.
    void offerBundleColumns(const std::vector<std::pair<int, QString>>& columns);
    // Chooses column `column` to bundle by (-1: none) as the user would; false when it is not
    // offered.
    bool chooseBundle(int column);

signals:
    // "...": choose a file in a dialog.
    void browseRequested();
    // Enter in the field: open the path typed there.
    void pathEntered(const QString& path);
    void savePictureRequested();
    void saveViewRequested();
    // A map set was chosen: a folder or data file, or empty for the one beside the file.
    void mapSetChosen(const QString& place);
    void unmatchedRequested();
    // The links are to be bundled by column `column`, or by none (-1).
    void bundleChosen(int column);
    // Enter in the find field: pick the rows whose name contains `text`.
    void findRequested(const QString& text);

private:
    void mapSetPicked(int index);
    // The entry chosen last, to go back to when choosing a folder is cancelled.
    int lastMapSet = 0;
};
