#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The load data tab: the data file's field with "..." beside it, and the save buttons.
class LoadTab : public QWidget
{
    Q_OBJECT

public:
    explicit LoadTab(QWidget* parent = nullptr);

    QLineEdit* fileEdit = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* savePictureButton = nullptr;
    QPushButton* saveViewButton = nullptr;

signals:
    // "...": choose a file in a dialog.
    void browseRequested();
    // Enter in the field: open the path typed there.
    void pathEntered(const QString& path);
    void savePictureRequested();
    void saveViewRequested();
};
