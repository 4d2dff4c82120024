// Main window of the trainer: the hub every other window reaches back into.
#pragma once

#include "namelabel.h"
#include "ranges.h"
#include "userrecord.h"
#include "username.h"

#include <QListWidgetItem>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class Profile;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class ACopyrightWindow;
class AHelpWindow;
class AVocabularyWindow;

// The user named on the command line: the whole first argument when it
// starts with "/U", "/u", "-U" or "-u", else empty. Later arguments never
// count. args[0] is the program.
QString argUserFromArguments(const QStringList& args);

// The program: start-up window, then main window, until both are gone.
int trainerMain(int argc, char** argv);

// Container object of one word range.
class AVocabularyRange : public QListWidgetItem {
public:
    AVocabularyRange(std::uint32_t Icon, std::uint32_t rngNum);
    // Shows another level icon without changing the kept iconId
    // (drill and test do this).
    void showIcon(std::uint32_t icon);
    void handleOpen(AVocabularyWindow* owner);

    std::uint32_t rangeNumber;
    std::uint32_t iconId;

    // Item data holding the id of the icon shown now.
    static constexpr int ShownIconRole = Qt::UserRole + 1;
};

// Menu commands and closing of the main window.
class AVocabularyFrameHandler {
public:
    explicit AVocabularyFrameHandler(AVocabularyWindow* window) : pwin(window) {}
    bool command(std::uint32_t id);
    bool closed();

private:
    AVocabularyWindow* pwin;
};

// The range container's pop-up menu.
class ARangeMenuHandler {
public:
    void setCnr(QListWidget* cnr) { pcnrCtl = cnr; }
    bool makePopUpMenu(const QPoint& pos);

private:
    QListWidget* pcnrCtl = nullptr;
};

// Help requested in the range container.
class ARangeHandler {
public:
    void setCnr(AHelpWindow* review) { vReview = review; }
    bool help();

private:
    AHelpWindow* vReview = nullptr;
};

// The main window's keys help: the word list or About.
class AReviewHandler {
public:
    int keysHelpId(const AVocabularyWindow* window) const;
};

// Gives every range object the current user's level icon, unless it already
// keeps that icon id, and puts the container cursor on one range.
class AVocabRangeIterator {
public:
    AVocabRangeIterator(AVocabularyWindow* vWdw, long selRange);
    bool applyTo(AVocabularyRange* object);
    void run(); // every object of the container, in order

private:
    QString& parentUserName;
    long selectRange;
    QListWidget* vCtl;
};

class AVocabularyWindow : public QMainWindow {
    Q_OBJECT
public:
    AVocabularyWindow(std::uint32_t windowId, const QString& argUser);
    ~AVocabularyWindow() override;

    void loadContents(ACopyrightWindow* cWindow);
    void setupInfoArea();
    void setupUserLine();
    // The user line: "Current User: " and the current user's name.
    void showCurrentUser();
    void setupReview();
    void changeInfoArea();
    void openDrill(int is_word);
    void openWholeTest();
    void showReview();

    // The range object under the container cursor, or null.
    AVocabularyRange* cursoredRange() const;
    // Menu item (of the menu bar) by command id, or null.
    QAction* menuItem(std::uint32_t id) const;
    // The check marks of "&Cheat Mode" and "&Tabulate Results" as they stand.
    UserRecord::Marks checkMarks() const;

    // Main-menu lock of the secondary windows: every top-level item but
    // "&Exit" (mainMenuLockItems). Unlocking also gives the main window the
    // focus. There is no count: the first window to go unlocks the whole menu.
    void lockMainMenu();
    void unlockMainMenu();
    // From the destructor of a window that locked the menu: unlocks the menu
    // of its owner unless the owner is going too (it is then past its own
    // destructor and no longer an AVocabularyWindow).
    static void unlockMainMenuOf(QWidget* owner);

    ACopyrightWindow* copyrightWindow = nullptr;
    AHelpWindow* review = nullptr;
    std::int32_t inWordlist = 0;
    QListWidget* cnrCtl = nullptr;
    QLabel* infoArea = nullptr;
    QMenuBar* menuBar = nullptr;
    NameLabel* userStatus = nullptr;
    QString userName;
    AVocabularyFrameHandler vfHandler;
    ARangeMenuHandler rMenuHandler;
    AReviewHandler reviewHandler;
    ARangeHandler rangeHandler;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class AVocabularyFrameHandler;
    friend class ARangeMenuHandler;

    // What the stores say of the current user when the contents are built.
    struct UserState {
        bool known = false;         // the score store could be read
        bool needUserDialog = true; // the default user without a record
        long lastRange = ranges::firstNumber;
        std::vector<std::uint32_t> icons; // level icon of each range
    };

    void takeUser(const QString& argUser);
    void buildMenuBar();
    void buildClient();
    UserState readUserState();
    // A store read while the trainer starts; a failure already told at
    // start-up is not told again.
    bool readAtStart(const std::function<void()>& fn);
    void fillContainer(const UserState& state);
    void sayRefusedUser();
    void startUser(const UserState& state);
    AHelpWindow* newGeneralReview();
    void rebuildGeneralReview();
    void closeOwnedWindows();
    void destroyOwnedWindows();
    bool userMayBeStored() const;
    void storeOption(std::uint32_t id, const char* key);
    // The cursored range for a drill or test, its index in r1 (0 when its
    // number lies outside the ranges); hides the help viewer.
    AVocabularyRange* rangeToOpen(std::uint32_t& r1);

    // A user named on the command line that could not be taken.
    QString refusedUser;
    // The store failure last told while the trainer started.
    QString startFailure;
};
