// Missed-words window: the words a user has missed, with their counts and
// definitions, and the deletion of them.
#pragma once

#include <QListWidgetItem>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class AVocabularyWindow;
class AMistakeWindow;

// One missed word of the list; its text is the word.
class AMistakeWord : public QListWidgetItem {
public:
    AMistakeWord(const QString& string, std::int32_t times_wrong, QString& uName);
    ~AMistakeWord() override = default;

    // Shows the times missed and the definition of the word under the
    // container's cursor (the one the user opened).
    void handleOpen(QListWidget* container);

private:
    friend class AMistakeWindow;
    std::int32_t timesMissed;
    QString& usrName;
};

class AMistakeWindow : public QWidget {
    Q_OBJECT
    friend class AVocabularyWindow;

public:
    AMistakeWindow(const QString& user_name, AVocabularyWindow* ownerWnd);
    ~AMistakeWindow() override;

    // Range index (0 to 52) of the range a word belongs to: the last range
    // whose first word is not greater than the word in byte order.
    static std::uint32_t rangeOfWord(const QString& word);

protected:
    bool command(std::uint32_t id);
    void buildLayout();
    void loadMissedWords();
    void clearUserMistakes();
    void deleteOneMistake();

private:
    void removeListed(const QStringList& keys);

    AVocabularyWindow* mainWnd;
    QListWidget* cnrCtl = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QWidget* buttons = nullptr;
    QWidget* clientWindow = nullptr;
    QString userName;
    QLabel* infoArea = nullptr;
    // The texts of the listed words, in the list's order.
    QStringList listedWords;
};
