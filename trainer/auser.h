// User dialog: choose, create, delete and reset users.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>

class QLineEdit;
class QVBoxLayout;
class QListWidget;
class QPushButton;
class AVocabularyWindow;
class AUserDialog;

// Simple combo box: an entry field with its list always shown below it.
// Choosing a list entry puts its text into the entry field; typing does not
// change the list's selection.
class AUserNameBox : public QWidget {
    Q_OBJECT
public:
    explicit AUserNameBox(QWidget* parent);

    QString text() const;
    void setText(const QString& text);

    // Inserts by bisection over the UTF-8 bytes (unsigned): upper case before
    // lower case, an equal text after the ones already listed.
    int addAscending(const QString& text);
    int count() const;
    QString itemText(int index) const;
    // Index of the selected list entry, or -1.
    int selection() const;
    void remove(int index);

    QLineEdit* entry() const { return entry_; }
    QListWidget* list() const { return list_; }

private:
    QLineEdit* entry_;
    QListWidget* list_;
};

// Keypad Enter in the name box acts as "&Ok"; no key is withheld.
class AUserDialogKeyHandler : public QObject {
public:
    explicit AUserDialogKeyHandler(AUserDialog* pwin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AUserDialog* parent;
};

class AUserDialog : public QWidget {
    Q_OBJECT
public:
    // textString must be the main window's own userName: the dialog changes
    // the current user through it.
    AUserDialog(QString& textString, AVocabularyWindow* ownerWnd);
    ~AUserDialog() override;

    bool okUser();
    bool deleteUser();
    bool resetUser();
    bool command(std::uint32_t id);

    AUserDialogKeyHandler* keyh = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void fitNameBox();
    void listUsers();
    QString confirmedName(bool deleting, const QString& question);

    AVocabularyWindow* parentWnd;
    AUserNameBox* userBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* resetButton = nullptr;
    QWidget* buttons = nullptr;
    QVBoxLayout* clientLayout = nullptr;
    QString& textValue;
};
